"""The module "hvl" as the program builds it: HVL_MODULE_SOURCE and HVL_SERVICE_TEST_SOURCE name files that
hold the two joined sources (written by the program's own builders)."""
import ast
import contextlib
import io
import os
import sys
import tempfile
import types
import unittest

import numpy

MODULE = os.environ.get('HVL_MODULE_SOURCE', '')
SERVICE_TEST_MODULE = os.environ.get('HVL_SERVICE_TEST_SOURCE', '')

ISOTHERM = [[0.1, 0.2], [76.0, 152.0], [10.0, 20.0], [11.0, 21.0], [1.0, 1.0], 2, 15.0, 45.0, 0.5, 'own']


def build(path, params):
    """A freshly built module initialised with the parameters, the output lists and the streams put back."""
    with open(path, encoding='utf-8') as f:
        source = f.read()
    module = types.ModuleType('hvl')
    sys.modules['hvl'] = module
    exec(compile(source, 'hvl', 'exec'), module.__dict__)
    lists = ([], [], [], [])
    streams = sys.stdout, sys.stderr
    try:
        module._Initialize(*lists, params)
    finally:
        sys.stdout, sys.stderr = streams
    return module, lists


class HvlTest(unittest.TestCase):
    params = {'DataType': 'Physisorption', 'Isotherm': ISOTHERM,
              'Overlay': {1: ISOTHERM[:9] + ['overlay 1']}}
    source = MODULE

    def setUp(self):
        self.hvl, (self.graphs, self.tables, self.summaries, self.controls) = build(self.source, dict(self.params))

    def assertRaisesMessage(self, message, call, *args, **kwargs):
        with self.assertRaises(self.hvl.HvlException) as caught:
            call(*args, **kwargs)
        self.assertTrue(caught.exception.value.endswith(message), '%r does not end with %r' % (
            caught.exception.value, message))
        return caught.exception


class BuilderMessages(HvlTest):
    def test_every_builder_message(self):
        hvl = self.hvl
        cases = [
            (lambda: hvl.graph.add('a', [1], [1]),
             'Could not access a graphical report when graph.add() or graph.addyy() was called; create a graphical '
             'report before adding graph data.'),
            (lambda: hvl.graph.addyy('a', [1], [1]),
             'Could not access a graphical report when graph.add() or graph.addyy() was called; create a graphical '
             'report before adding graph data.'),
            (lambda: hvl.graph().add('a', [[1, 2], [3]], [1]),
             'Graph (x, y) arguments must be convertible to lists of floats.'),
            (lambda: hvl.graph().add('a', ['x'], [1]),
             'Graphical report title and labels must be convertible to strings; x- and y-data must be convertible '
             'to lists of floats; flags must be convertible to bools.'),
            (lambda: hvl.graph().add('a', [], []), 'Graph (x, y) data must contain 1 or more values.'),
            (lambda: hvl.graph().add('a', [1, 2], [1]), 'Graph (x, y) data must be of the same length.'),
            (lambda: hvl.graph().add('a', [1], [1], color='#4169e'),
             "Graph color must be specified as an HTML hex code string (e.g., '#4169e1') or a three-element list or "
             "tuple (e.g., [65,105,225])."),
            (lambda: hvl.graph().add('a', [1], [1], linestyle='-.-'),
             "Graph line style must be one of the specified style strings (e.g., '-', '--', '.', '-.', '-..')."),
            (lambda: hvl.graph().add('a', [1], [1], marker='*'),
             "Graph marker style must be one of the specified style strings (e.g., '+', 'o', 'x', '^', 'v', 's', "
             "'d', '8', '~')."),
            (lambda: hvl.graph().add('a', [1], [1], graphtype='bar'),
             "Graph type must be one of the specified type strings (e.g., 'curve', 'points', 'both', 'hist')."),
            (lambda: hvl.graph().add('a', [1], [1], interpolation='cubic'),
             "Curve interpolation must be 'linear' or 'akima'."),
            (lambda: hvl.table.addtable('t'),
             'Could not access a tabular report when table.add() was called; create a tabular report before adding '
             'tables.'),
            (lambda: hvl.table().addcolumn('h', [1]),
             'Could not access a table when table.addcolumn() was called; create a table before adding table '
             'columns.'),
            (lambda: hvl.table().addtable('t').addcolumn('h', []),
             'Table columns must contain 1 or more values and must be of the same length.'),
            (lambda: hvl.table().addtable('t').addcolumn('h', [1] * 8001), 'Table columns are limited to 8000 values.'),
            (lambda: hvl.summary.add('s', ['a'], ['b']),
             'Could not access a summary report when summary.add() was called; create a summary report before '
             'adding summary sections.'),
            (lambda: hvl.summary().add('s', ['a', 'b'], ['c']),
             'Summary labels and values must contain 1 or more values and must be of the same length.'),
            (lambda: hvl.summary().add('s', [], []),
             'Summary labels and values must contain 1 or more values and must be of the same length.'),
            (lambda: hvl.summary().add('s', ['a'] * 8001, ['b'] * 8001), 'Summaries are limited to 8000 values.'),
        ]
        for call, message in cases:
            with self.subTest(message=message):
                self.assertRaisesMessage(message, call)

    def test_failed_calls_leave_earlier_descriptions(self):
        self.hvl.graph('G').add('a', [1, 2], [3, 4])
        with self.assertRaises(self.hvl.HvlException):
            self.hvl.graph.add('b', [1], [1], marker='*')
        self.assertEqual([c['name'] for c in self.graphs[0]['graph']], ['a'])

    def test_table_columns_of_one_table(self):
        table = self.hvl.table('T').addtable('t')
        for i in range(8):
            table.addcolumn('', [1, 2])
        self.assertRaisesMessage('Tables are limited to 8 columns.', table.addcolumn, 'h', [1, 2])
        self.assertEqual(self.tables[0]['tables'][0]['columns'][2][0], 'Column 3')
        self.assertRaisesMessage('Table columns must contain 1 or more values and must be of the same length.',
                                 self.hvl.table().addtable('u').addcolumn('a', [1, 2]).addcolumn, 'b', [1])


class Limits(HvlTest):
    def test_nine_curves_pass_and_the_tenth_fails(self):
        graph = self.hvl.graph()
        for i in range(9):
            graph.add('', [i], [i])
        self.assertRaisesMessage('Graphical reports are limited to 9 data sets.', graph.add, 'x', [1], [1])
        self.assertEqual(len(self.graphs[0]['graph']), 9)
        self.assertEqual(self.graphs[0]['graph'][2]['name'], 'Data Set 3')

    def test_ten_reports_pass_and_one_more_fails(self):
        hvl = self.hvl
        for builder, made, message in [(hvl.graph, self.graphs, 'Maximum number of graphical reports is 10.'),
                                       (hvl.table, self.tables, 'Maximum number of tabular reports is 10.'),
                                       (hvl.summary, self.summaries, 'Maximum number of summary reports is 10.')]:
            with self.subTest(message=message):
                for i in range(10):
                    builder()
                self.assertRaisesMessage(message, builder)
                self.assertEqual(len(made), 10)


class Descriptions(HvlTest):
    def test_colours(self):
        royal = 65 + 256 * 105 + 65536 * 225
        self.assertEqual(royal, 14772545)
        for color, number in [('#4169e1', royal), ('#4169E1', royal), ([65, 105, 225], royal),
                              ((-65, 361, 225), royal), (numpy.array([65, 105, 225]), royal), (None, -1)]:
            with self.subTest(color=color):
                self.graphs.clear()
                self.hvl.graph().add('a', [1], [1], color=color)
                self.assertEqual(self.graphs[-1]['graph'][0]['color'], number)
        for color in ['#4169e', '4169e1', '#4169g1', 'red', [1, 2], 14772545, ['a', 'b', 'c']]:
            with self.subTest(color=color):
                self.graphs.clear()
                self.assertRaisesMessage('three-element list or tuple (e.g., [65,105,225]).', self.hvl.graph().add,
                                         'a', [1], [1], color=color)

    def test_curve_codes(self):
        cases = [({}, (0, 10, 3, False)), ({'marker': 'O'}, (0, 1, 3, False)), ({'marker': None}, (0, 9, 3, False)),
                 ({'marker': ''}, (0, 9, 3, False)), ({'marker': '~', 'linestyle': '-..'}, (4, 8, 3, False)),
                 ({'graphtype': 'Hist', 'interpolation': 'LINEAR'}, (0, 10, 0, True)),
                 ({'graphtype': 'p', 'linestyle': '.'}, (2, 10, 2, False))]
        for kwargs, (line, marker, kind, linear) in cases:
            with self.subTest(kwargs=kwargs):
                self.graphs.clear()
                self.hvl.graph().add('a', [1], [1], **kwargs)
                curve = self.graphs[-1]['graph'][0]
                self.assertEqual((curve['linestyle'], curve['marker'], curve['graphtype'], curve['lininterp']),
                                 (line, marker, kind, linear))

    def test_graph_description(self):
        self.hvl.graph('G', xrange=(None, None), yrange=(1, None), yyrange=None, xbars_id=7,
                       xlinear=0).add('a', [[1, 2], [3, 4]], numpy.array([5, 6, 7, 8])).addyy('b', [1], [2])
        graph = self.graphs[0]
        self.assertEqual((graph['xrange'], graph['yrange'], graph['yyrange']), ((None, None), (1.0, None),
                                                                                (None, None)))
        self.assertEqual((graph['xbars_id'], graph['xlinear'], graph['yylabel']), ('7', False, 'YY axis'))
        self.assertEqual(graph['graph'][0]['x'], [1.0, 2.0, 3.0, 4.0])
        self.assertEqual([type(v) for v in graph['graph'][0]['y']], [float] * 4)
        self.assertEqual([c['yaxis'] for c in graph['graph']], [True, False])

    def test_columns_as_numpy_writes_them(self):
        self.hvl.table('').addtable('').addcolumn('H', [1.5, 2], align='C').addcolumn('', ['x', 'y'], align='left')
        table = self.tables[0]
        self.assertEqual((table['title'], table['tables'][0]['name']), ('User Table', 'Table 1'))
        columns = table['tables'][0]['columns']
        self.assertEqual(columns[0], ['H', 'c'] + list(numpy.array([1.5, 2]).astype(str)))
        self.assertEqual(columns[0], ['H', 'c', '1.5', '2.0'])
        self.assertEqual(columns[1], ['Column 2', 'r', 'x', 'y'])
        self.assertEqual([type(t) for t in columns[0]], [str] * 4)

    def test_summary_sections(self):
        self.hvl.summary('').add('', [['a'], ['b']], (1, 2.5))
        self.assertEqual(self.summaries, [{'title': 'Summary', 'summaries': [
            {'name': 'Section 1', 'labels': ['a', 'b'], 'values': ['1.0', '2.5']}]}])

    def test_exception_text_is_quoted_and_kept(self):
        error = self.assertRaisesMessage('Graph (x, y) data must be of the same length.', self.hvl.graph().add,
                                         "it's", [1, 2], [1])
        self.assertEqual(str(error), repr(error.value))
        self.assertIn('\\n', str(error))
        self.assertEqual(self.hvl._lastError, error.value)
        self.assertTrue(error.value.startswith('  File '))

    def test_exception_names_the_scripts_top_level_line(self):
        script = "import hvl\n\ndef draw():\n    hvl.graph.add('a', [1], [1])\n\ndraw()\n"
        with self.assertRaises(self.hvl.HvlException) as caught:
            exec(compile(script, '<string>', 'exec'), {'__builtins__': __builtins__})
        self.assertTrue(caught.exception.value.startswith('  File "<string>", line 6, in <module>\nCould not access'),
                        caught.exception.value)


class DataFunctions(HvlTest):
    params = dict(HvlTest.params, SampleInfo=[{'sample mass': 0.5, 'molecular csa': 0.162,
                                               'hard sphere diameter': 3.0, 'density conversion factor': 0.0015468,
                                               'molecular weight': 28.0, 'analysis gas': 'N2'}],
                  AdsorptiveData=['{"mnemonic": "N2", "name": "Nitrogen"}', 'not json',
                                  '{"mnemonic": "N2", "name": "Nitrogen 2"}'],
                  ReportData=[{'bet': {'surface area': 250.0},
                               'dft': {'incremental distribution': [[10.0, 20.0], [0.1, 0.2]]},
                               'hk': {'incremental distribution': 3}}])

    def test_data_function_messages(self):
        hvl = self.hvl
        cases = [
            (lambda: hvl.overlay(0), "Overlay (overlay_number=?, press_type='?') was not expected in hvl.overlay; "
             "overlay_number should be between 1 and 8, press_type should be 'rel' or 'abs'."),
            (lambda: hvl.overlay(9), "overlay_number should be between 1 and 8, press_type should be 'rel' or 'abs'."),
            (lambda: hvl.overlay(2), 'Overlay is not available. Ensure that overlays are selected for this sample and '
             'enabled for this report.'),
            (lambda: hvl.isotherm('x'), "Isotherm (press_type='?') was not expected in hvl.isotherm; press_type is "
             "'rel' or 'abs'."),
            (lambda: hvl.isotherm(sample_number='a'), 'Isotherm (sample_number=?) was not expected in hvl.isotherm; '
             'sample_number should be between 0 and 8.'),
            (lambda: hvl.isotherm(item='pressure'), "the 'isotherm' item 'pressure' is not available"),
            (lambda: hvl.sample_information(sample_number=9), 'Sample (overlay_number=?) was not expected in '
             'hvl.sample_information; overlay_number should be between 0 and 8.'),
            (lambda: hvl.sample_information('colour'), "the 'sample_information' item 'colour' is not available"),
            (lambda: hvl.sample_information(sample_number=1), 'Unidentified item keyword in hvl.sample_information.\n'
             'Call hvl.sample_information() with no arguments to see the available keywords.'),
            (lambda: hvl.imported_pore_data(0), 'Imported data (import_number=?) was not expected in '
             'hvl.imported_pore_data; import_number should be between 1 and 8. '),
            (lambda: hvl.adsorptive_data(-1), 'Adsorptive data (overlay_number=?) was not expected in '
             'hvl.adsorptive_data; overlay_number should be between 0 and 8. '),
            (lambda: hvl.report(sample_number=9), 'Identifier (sample_number=?) was not expected in hvl.report; '
             'sample_number should be between 0 and 8. '),
            (lambda: hvl.gas_data('Ar', return_dict=True), "The data for gas 'Ar' is not available."),
            (lambda: hvl.gas_data('N2', 'boiling point'), "The gas property 'boiling point' is not available."),
            (lambda: hvl.scan_data(), 'Overlay is not available. Ensure that overlays are selected for this sample '
             'and enabled for this report.'),
        ]
        for call, message in cases:
            with self.subTest(message=message):
                self.assertRaisesMessage(message, call)

    def test_isotherms_and_overlays(self):
        own = self.hvl.isotherm(sample_number=0)
        self.assertEqual(own[0].tolist(), [0.1, 0.2])
        self.assertEqual(own[2:], (2, 15.0, 45.0, 0.5, 'own'))
        self.assertEqual(self.hvl.isotherm('ABS', '1')[0].tolist(), [76.0, 152.0])
        self.assertEqual(self.hvl.overlay(1.0)[-1], 'overlay 1')
        self.assertEqual(self.hvl.isotherm(item='Quantity Dosed').tolist(), [11.0, 21.0])
        self.assertEqual(self.hvl.isotherm(item='analysis freespace'), 45.0)

    def test_soft_answers(self):
        hvl = self.hvl
        self.assertEqual(hvl.sample_information('sample mass'), 0.5)
        self.assertEqual(hvl.adsorptive_data(), (0.162, 3.0, 0.0015468, 28.0, 'N2'))
        self.assertEqual(hvl.gas_data(), ['N2', 'N2'])
        self.assertEqual(hvl.gas_data('N2', 'name'), 'Nitrogen 2')
        self.assertEqual(hvl.gas_data('Ar'), [])
        self.assertEqual(hvl.report(), ['bet', 'dft', 'hk'])
        self.assertEqual(hvl.report('bet', 'surface area'), 250.0)
        self.assertEqual(hvl.report('tplot', 'micropore volume'), 0.0)
        widths, volumes, name = hvl.report('dft', 'incremental distribution')
        self.assertEqual((widths.tolist(), volumes.tolist(), name), ([10.0, 20.0], [0.1, 0.2],
                                                                      'incremental distribution'))
        self.assertEqual(hvl.report('hk', 'incremental distribution')[2], '')
        self.assertEqual(hvl.imported_pore_data(1)[2], '')

    def test_wrong_data_types(self):
        hvl = self.hvl
        for dataType, calls in [
                ('Service Test', [hvl.isotherm, hvl.overlay, hvl.imported_pore_data, hvl.adsorptive_data,
                                  hvl.gas_data, hvl.scan_data, hvl.chem_isotherm, hvl.metal_composition,
                                  hvl.dyn_chem_experiment_all, hvl.selective_adsorption, hvl.mercury_properties,
                                  hvl.material_properties, hvl.particle_sizing_sample, hvl.pycnometry_sample,
                                  hvl.control, hvl.control.add_numeric]),
                ('Physisorption', [lambda: hvl.intrusion(cycle=9), lambda: hvl.chem_overlay(99, 'x'),
                                   lambda: hvl.dyn_chem_experiment(0), lambda: hvl.control.getvalue(1)])]:
            hvl._param['DataType'] = dataType
            for call in calls:
                with self.subTest(dataType=dataType, call=call):
                    self.assertRaisesMessage("A python call has been made which is not supported by a '%s' sample."
                                             % dataType, call)
        del hvl._param['DataType']
        self.assertRaisesMessage("not supported by a '?' sample.", hvl.isotherm)

    def test_other_techniques(self):
        hvl = self.hvl
        hvl._param.update({'DataType': 'HgPorosimetry', 'Intrusion': [{
            'pressure': [1, 2, 3, 4, 5], 'diameter': [50, 40, 30, 20, 10], 'volume': [0, 1, 2, 1, 0],
            'start index': [0, 3]}]})
        self.assertEqual(hvl.intrusion()[1].tolist(), [0, 1, 2])
        self.assertEqual(hvl.extrusion('Diameter')[0].tolist(), [20, 10])
        self.assertRaisesMessage('cycle index exceeds bounds in hvl.intrusion or hvl.extrusion', hvl.intrusion,
                                 cycle=2)
        self.assertRaisesMessage("xaxis type not recognized in hvl.intrusion or hvl.extrusion. xaxis is 'pressure' "
                                 "or 'diameter'  ", hvl.intrusion, 'volume')
        hvl._param.update({'DataType': 'Chemisorption', 'Isotherm': [[1], [2], [3], [4], [5], [6], [7]],
                           'Overlay': {1: [[1], [2], [3], [4], [5], [6], [7]]}})
        self.assertEqual([a.tolist() for a in hvl.chem_isotherm('Difference')], [[1], [7]])
        self.assertEqual(hvl.chem_overlay(1, 'repeat', 'sample temperature').tolist(), [6])
        self.assertRaisesMessage("Invalid overlay number ('2').", hvl.chem_overlay, 2)
        self.assertRaisesMessage("Arguments (branch='difference') and (item='sample temperature') are not compatible "
                                 "in hvl.chem_isotherm", hvl.chem_isotherm, 'difference', 'sample temperature')
        self.assertRaisesMessage("The argument item='t' was not expected in hvl.chem_isotherm; allowed item is "
                                 "'sample temperature'.", hvl.chem_isotherm, item='t')
        hvl._param.update({'DataType': 'Dynamic Analysis', 'AllExperiments': {1: {0: {
            'active gas flow rate': 30.0, 'active gas flow rate units': 'ml/min'}}}})
        self.assertEqual(hvl.dyn_chem_experiment(1, item='calibrated tcd units'), 'ml/min')
        self.assertRaisesMessage('Experiment number (exp_num=0, sec_num=0) is unavailable.  NOTE: experiment '
                                 'numbers begin at one', hvl.dyn_chem_experiment, 0)
        self.assertRaisesMessage("the 'dyn_chem_experiment' item 'tcd' is not available", hvl.dyn_chem_experiment,
                                 1, 0, 'tcd')
        hvl._param.update({'DataType': 'Pycnometry', 'Pycnometry': [{'data': {
            'time': [1, 2], 'p1': [3, 4], 'p2': [5, 6], 'temperature': [7, 8], 'p1 equil': [[9]]}}]})
        self.assertEqual(hvl.pycnometry_cycle_data(0, 2), [2, 4, 6, 8])
        self.assertEqual(hvl.pycnometry_cycle_data(0, 3), [None] * 4)
        self.assertEqual(hvl.pycnometry_equilibration_data(0, 1), [[9], []])
        self.assertRaisesMessage("Invalid arguments to 'pycnometry_cycle_data'.", hvl.pycnometry_cycle_data, 0, 'x')

    def test_logging_off_writes_no_file_and_nothing_to_the_error_stream(self):
        with tempfile.TemporaryDirectory() as home:
            os.makedirs(os.path.join(home, 'Desktop'))
            saved = os.environ.get('HOME')
            os.environ['HOME'] = home
            try:
                hvl, _ = build(self.source, {'DataType': 'ParticleSizing'})
                stderr = io.StringIO()
                with contextlib.redirect_stderr(stderr):
                    self.assertIsNone(hvl.particle_sizing_sample())
                    self.assertIsNone(hvl.particle_sizing_overlay(8))
                    with self.assertRaises(hvl.HvlException):
                        hvl.graph.add('a', [1], [1])
                self.assertEqual(stderr.getvalue(), '')
                self.assertEqual(os.listdir(os.path.join(home, 'Desktop')), [])
                logger = hvl._Logger(True, 'INFO', os.path.join(home, 'Desktop', 'pylog.log'))
                logger.info('switched on')
                logger.debug('below the level')
                with open(os.path.join(home, 'Desktop', 'pylog.log'), encoding='utf-8') as f:
                    text = f.read()
                self.assertIn('Starting up logger', text)
                self.assertIn('switched on', text)
                self.assertNotIn('below the level', text)
                with self.assertRaises(hvl.HvlException) as caught:
                    hvl._Logger(True, 'loud', os.path.join(home, 'other.log'))
                self.assertTrue(caught.exception.value.endswith(
                    'Could not initialize logger because of bad argument for the log level.'))
            finally:
                if saved is None:
                    del os.environ['HOME']
                else:
                    os.environ['HOME'] = saved


class Controls(HvlTest):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.params = {'DataType': 'MultiType', 'control': [],
                       'notify': {'do print': True, 'do read state': False, 'do write state': True,
                                  'save directory': self.folder.name + os.sep, 'save name': 'report'}}
        HvlTest.setUp(self)

    def tearDown(self):
        self.folder.cleanup()

    def declare(self, hvl):
        hvl.control('first').add_numeric(id='n', value=1.5, minval=0).add_checkbox(id='c')
        hvl.control('second').add_xbars(id='x', value=[5, '2']).add_checklistbox(id='l', value=[('a', True)])
        hvl.control.add_xbars(id='short', value=[1])
        hvl.control.add_textedit(id='t', value='text')
        hvl.control.add_sample(id='s', type='physisorption')
        hvl.control.add_subdialog(id='d', label='range')

    def test_descriptions(self):
        self.declare(self.hvl)
        first, second = self.controls
        self.assertEqual(first['set id'], 'first')
        self.assertEqual(first['control set'][0], {'type': 'numeric', 'subtype': 'double', 'id': 'n', 'label': '',
                                                   'value': 1.5, 'units': '', 'min': 0, 'max': None})
        self.assertEqual([d['id'] for d in second['control set']], ['x', 'l', 't', 's', 'd'])
        self.assertEqual(second['control set'][0]['value'], (5.0, 2.0))
        self.assertEqual(second['control set'][4]['value'], 'range')
        self.assertTrue(self.hvl.control.is_print_mode())
        self.assertEqual(self.hvl.control.getvalue('t'), 'text')
        self.assertIsInstance(self.hvl.control.getvalue('s'), self.hvl.PhysisorptionSample)
        self.assertEqual(self.hvl.control.getcontrol('none'), {})

    def test_control_messages(self):
        hvl = self.hvl
        cases = [
            (lambda: hvl.control.add({'id': 'a'}), 'Could not access a set of controls when controls.add() was '
             'called.  Create a named set of controls before adding a control.'),
            (lambda: hvl.control().add({}), 'Error:  No control data was passed to add.'),
            (lambda: hvl.control().add({'type': 'text'}), 'Error creating control:  A unique id is required.'),
            (lambda: hvl.control().add_xbars(id='x', value=['a', 1]),
             'Error creating control:  In improper value was supplied'),
            (lambda: hvl.control().add_sample(id='s', type='gas'), 'Can not identify sample of type: gas.'),
            (lambda: hvl.control.getvalue(3), 'Error getting control value:  The control id must be a string.'),
            (lambda: hvl.control.getvalue('none'), 'Error getting control value:  requested control ID did not '
             'return a result.'),
            (lambda: hvl.control().add_sample(id='s', type='mercury').getvalue('s').intrusion(),
             'Error accessing sample data.'),
        ]
        for call, message in cases:
            with self.subTest(message=message):
                self.assertRaisesMessage(message, call)

    def test_state_file_reads_back(self):
        self.declare(self.hvl)
        self.hvl.control.getcontrol('n')['value'] = 7.25
        self.hvl.control.getcontrol('l')['value'] = [('b', False)]
        self.hvl.control.done()
        path = os.path.join(self.folder.name, 'report.pyrpt')
        with open(path, encoding='utf-8') as f:
            text = f.read()
        state = ast.literal_eval(text)
        self.assertEqual((state['report id'], state['report version']), ('unified method', '1.0'))
        self.assertEqual(state['parameters'], self.controls)

        params = dict(self.params, notify=dict(self.params['notify'], **{'do read state': True,
                                                                          'do write state': False}))
        hvl, (_, _, _, controls) = build(self.source, params)
        self.declare(hvl)
        self.assertEqual(hvl.control.getvalue('n'), 1.5)
        hvl.control.done()
        self.assertEqual(hvl.control.getvalue('n'), 7.25)
        self.assertEqual(hvl.control.getvalue('l'), [('b', False)])
        self.assertEqual(controls, self.controls)

    def test_state_file_is_never_run(self):
        path = os.path.join(self.folder.name, 'report.pyrpt')
        marker = os.path.join(self.folder.name, 'ran')
        with open(path, 'w', encoding='utf-8') as f:
            f.write("{'parameters': [open(%r, 'w')]}" % marker)
        self.hvl._param['notify']['do read state'] = True
        self.hvl.control('first').add_checkbox(id='c')
        with self.assertRaises(ValueError):
            self.hvl.control.done()
        self.assertFalse(os.path.exists(marker))

    def test_values_of_the_program_without_a_state_file(self):
        self.hvl._param['notify'].update({'do read state': True, 'do write state': False})
        self.hvl._param['control'] = [{'set id': 'first', 'control set': [{'id': 'c', 'value': False},
                                                                            {'id': 'undeclared', 'value': 3}]},
                                      {'set id': 'no set'}]
        self.hvl.control('first').add_checkbox(id='c')
        self.hvl.control.done()
        self.assertFalse(self.hvl.control.getvalue('c'))
        self.assertEqual(self.hvl.control.getcontrol('undeclared'), {})
        self.hvl._param['control'] = [{'control set': [{'value': 1}]}]
        self.assertRaisesMessage('Error accessing the control list from the application.', self.hvl.control.done)
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, 'report.pyrpt')))


class ServiceTestModule(HvlTest):
    source = SERVICE_TEST_MODULE
    params = {'DataType': 'Service Test', 'svt-datasets': {'leak': {'time': [0, 1], 'var': {}}},
              'svt-log': [(0, 'started')]}

    def test_service_test_source_has_its_type(self):
        self.assertEqual(self.hvl._HVL_TYPE_SERVICE_TEST, 'Service Test')
        self.assertEqual(self.hvl.get_service_test_data(), self.params['svt-datasets'])
        self.assertEqual(self.hvl.get_service_test_log(), [(0, 'started')])
        self.hvl.graph('G').add('a', [1], [2])
        self.assertEqual(len(self.graphs), 1)
        self.assertFalse(hasattr(self.hvl, 'isotherm'))
        self.hvl._param['DataType'] = 'Physisorption'
        self.assertRaisesMessage("not supported by a 'Physisorption' sample.", self.hvl.get_service_test_log)

    def test_gas_adsorption_source_lacks_the_service_test(self):
        hvl, _ = build(MODULE, {'DataType': 'Service Test'})
        self.assertFalse(hasattr(hvl, 'get_service_test_data'))
        self.assertFalse(hasattr(hvl, '_HVL_TYPE_SERVICE_TEST'))


if __name__ == '__main__':
    unittest.main()
