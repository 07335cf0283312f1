# The module hvl: the limits, messages, data types, logger and exception, the graph, table and summary
# builders and the two functions the program calls (_Initialize, _CheckType). The texts of the measuring
# techniques follow this one in the same module.
import ast
import io
import json
import logging
import os
import pprint
import re
import sys
import traceback

import numpy

_MAX_PLOTS = 9
_MAX_OVERLAYS = 8
_MAX_TABLE_COL = 8
_MAX_TABLE_COL_LEN = 8000
_MAX_SUMMARY_LEN = 8000
_MAX_GRAPHS = 10
_MAX_TABLES = 10
_MAX_SUMMARIES = 10

_HVL_TYPE_PHYSISORPTION = 'Physisorption'
_HVL_TYPE_CHEMISORPTION = 'Chemisorption'
_HVL_TYPE_DYNAMIC_CHEMISORPTION = 'Dynamic Analysis'
_HVL_TYPE_SELECTIVE_ADSORPTION = 'Selective Adsorption'
_HVL_TYPE_HGPOROSIMETRY = 'HgPorosimetry'
_HVL_TYPE_PYCNOMETRY = 'Pycnometry'
_HVL_TYPE_PARTICLE_SIZING = 'ParticleSizing'
_HVL_TYPE_MULTITYPE = 'MultiType'

_MSG_DATA_TYPE = "A python call has been made which is not supported by a '%s' sample."
_MSG_NOT_AVAILABLE = "the '%s' item '%s' is not available"
_MSG_OVERLAY_NOT_AVAILABLE = ('Overlay is not available. Ensure that overlays are selected for this sample and '
                              'enabled for this report.')
_MSG_LOG_LEVEL = 'Could not initialize logger because of bad argument for the log level.'

_MSG_GRAPH_TYPE = ('Graphical report title and labels must be convertible to strings; x- and y-data must be '
                   'convertible to lists of floats; flags must be convertible to bools.')
_MSG_GRAPH_MAX = 'Maximum number of graphical reports is %s.'
_MSG_GRAPH_CREATE = 'Error creating graph.'
_MSG_GRAPH_NONE = ('Could not access a graphical report when graph.add() or graph.addyy() was called; create a '
                   'graphical report before adding graph data.')
_MSG_GRAPH_XY_TYPE = 'Graph (x, y) arguments must be convertible to lists of floats.'
_MSG_GRAPH_XY_EMPTY = 'Graph (x, y) data must contain 1 or more values.'
_MSG_GRAPH_XY_LENGTH = 'Graph (x, y) data must be of the same length.'
_MSG_GRAPH_XY = 'Graph (x, y) data must contain 1 or more values and must be of the same length.'
_MSG_GRAPH_CURVES = 'Graphical reports are limited to %s data sets.'
_MSG_GRAPH_COLOR = ("Graph color must be specified as an HTML hex code string (e.g., '#4169e1') or a "
                    "three-element list or tuple (e.g., [65,105,225]).")
_MSG_GRAPH_LINE = "Graph line style must be one of the specified style strings (e.g., '-', '--', '.', '-.', '-..')."
_MSG_GRAPH_MARKER = ("Graph marker style must be one of the specified style strings (e.g., '+', 'o', 'x', '^', "
                     "'v', 's', 'd', '8', '~').")
_MSG_GRAPH_KIND = "Graph type must be one of the specified type strings (e.g., 'curve', 'points', 'both', 'hist')."
_MSG_GRAPH_INTERPOLATION = "Curve interpolation must be 'linear' or 'akima'."

_MSG_TABLE_TYPE = ('Tabular report title, table names, and column headers must be convertible to strings; column '
                   'data must be convertible to a list of strings.')
_MSG_TABLE_MAX = 'Maximum number of tabular reports is %s.'
_MSG_TABLE_CREATE = 'Error creating table.'
_MSG_TABLE_NONE = ('Could not access a tabular report when table.add() was called; create a tabular report before '
                   'adding tables.')
_MSG_TABLE_NO_TABLE = ('Could not access a table when table.addcolumn() was called; create a table before adding '
                       'table columns.')
_MSG_TABLE_COLUMNS = 'Tables are limited to %s columns.'
_MSG_TABLE_VALUES_TYPE = 'Table column arguments must be convertible to a list of strings.'
_MSG_TABLE_LENGTH = 'Table columns must contain 1 or more values and must be of the same length.'
_MSG_TABLE_COLUMN_LEN = 'Table columns are limited to %s values.'

_MSG_SUMMARY_TYPE = ('Summary report title and summary section names must be convertible to strings; label and '
                     'value arguments must be convertible to lists of strings.')
_MSG_SUMMARY_MAX = 'Maximum number of summary reports is %s.'
_MSG_SUMMARY_CREATE = 'Error creating summary.'
_MSG_SUMMARY_NONE = ('Could not access a summary report when summary.add() was called; create a summary report '
                     'before adding summary sections.')
_MSG_SUMMARY_VALUES_TYPE = 'Summary label and value arguments must be convertible to lists of strings.'
_MSG_SUMMARY_LENGTH = 'Summary labels and values must contain 1 or more values and must be of the same length.'
_MSG_SUMMARY_LEN = 'Summaries are limited to %s values.'

_param = {}
_graph = []
_table = []
_summary = []
_control = []
_lastError = ''
_stdout = io.StringIO()
_stderr = io.StringIO()
_reHexColor = re.compile('^#[a-fA-F0-9]{6}$')


class _QuietFileHandler(logging.FileHandler):
    """A log file opened at its first record; a file that cannot be written is given up without a word
    (the run's error stream is the script's)."""

    def __init__(self, filename):
        logging.FileHandler.__init__(self, filename, delay=True)

    def handleError(self, record):
        pass


class _Logger(object):
    """The module's log: a file at a level while switched on; while off nothing is written and no file is
    made."""

    _LEVELS = {'debug': logging.DEBUG, 'info': logging.INFO, 'warning': logging.WARNING,
               'error': logging.ERROR, 'critical': logging.CRITICAL}

    def __init__(self, value, level, filename):
        self._on = bool(value)
        try:
            self._level = self._LEVELS[str(level).lower()]
        except KeyError:
            raise HvlException(_MSG_LOG_LEVEL) from None
        self._log = logging.getLogger('hvl')
        self._log.propagate = False
        for handler in list(self._log.handlers):
            self._log.removeHandler(handler)
            handler.close()
        if self._on:
            handler = _QuietFileHandler(filename)
            handler.setFormatter(logging.Formatter('%(asctime)s %(levelname)s %(message)s'))
            self._log.addHandler(handler)
            self._log.setLevel(self._level)
            self._log.info('Starting up logger')
        else:
            self._log.addHandler(logging.NullHandler())

    def debug(self, message):
        if self._on:
            self._log.debug(message)

    def info(self, message):
        if self._on:
            self._log.info(message)

    def warning(self, message):
        if self._on:
            self._log.warning(message)

    def error(self, message):
        if self._on:
            self._log.error(message)

    def critical(self, message):
        if self._on:
            self._log.critical(message)

    def exception(self, message):
        self._log.exception(message)


class HvlException(Exception):
    """An argument or data error of the module: the script's top-level line followed by the message; its
    text is the quoted form of that."""

    def __init__(self, message):
        global _lastError
        stack = traceback.format_stack()
        # The script's top-level line is the outermost frame of code run from a text; a runner's own
        # frames may stand above it.
        scripts = [entry for entry in stack if entry.startswith('  File "<string>"')]
        if stack:
            self.value = (scripts[0] if scripts else stack[0]) + str(message)
            _lastError = self.value
        else:
            self.value = str(message)
            _lastError = 'Unknown error'
        Exception.__init__(self, self.value)
        _logger.error(repr(self.value))

    def __str__(self):
        return repr(self.value)


class Sample(object):
    """A sample's data dictionary as a parameter control hands it to the script."""

    def __init__(self, dictionary):
        self.data = dictionary if dictionary is not None else {}
        self.ok = bool(self.data)


def _Flatten(values):
    return numpy.asarray(values).ravel()


def _Range(value):
    if value is None:
        return (None, None)
    low, high = value[0], value[1]
    return (None if low is None else float(low), None if high is None else float(high))


def _Color(color):
    if color is None:
        return -1
    number = None
    try:
        if isinstance(color, str):
            if color.startswith('#') and _reHexColor.match(color):
                number = int(color[1:3], 16) + 256 * int(color[3:5], 16) + 65536 * int(color[5:7], 16)
        elif len(color) == 3:
            red, green, blue = (abs(int(c)) % 256 for c in color)
            number = red + 256 * green + 65536 * blue
    except Exception:
        number = None
    if number is None or number < -1 or number > 256 * 256 * 256 - 1:
        raise HvlException(_MSG_GRAPH_COLOR)
    return number


def _Code(table, key, message):
    try:
        return table[key.lower()]
    except Exception:
        raise HvlException(message) from None


class _HvlGraph(object):
    """Builder of graph reports: graph(...) starts one, add and addyy give it curves."""

    _LINES = {'-': 0, '--': 1, '.': 2, '-.': 3, '-..': 4}
    _MARKERS = {'+': 0, 'o': 1, '0': 1, 'x': 2, '^': 3, 'v': 4, 's': 5, 'd': 6, '8': 7, '~': 8, '': 9, 'a': 10}
    _KINDS = {'h': 0, 'hist': 0, 'c': 1, 'curve': 1, 'p': 2, 'points': 2, 'b': 3, 'both': 3}
    _INTERPOLATIONS = {'linear': True, 'akima': False}

    def __call__(self, title='User Graph', xlabel='X axis', ylabel='Y axis', yylabel='YY axis', xlinear=True,
                 ylinear=True, yylinear=True, xinvert=False, yinvert=False, yyinvert=False, xrange=None,
                 yrange=None, yyrange=None, xbars_id=''):
        try:
            texts = [str(title), str(xlabel), str(ylabel), str(yylabel)]
            flags = [bool(xlinear), bool(ylinear), bool(yylinear), bool(xinvert), bool(yinvert), bool(yyinvert)]
        except Exception:
            raise HvlException(_MSG_GRAPH_TYPE) from None
        if len(_graph) >= _MAX_GRAPHS:
            raise HvlException(_MSG_GRAPH_MAX % _MAX_GRAPHS)
        try:
            ranges = [_Range(xrange), _Range(yrange), _Range(yyrange)]
        except Exception:
            raise HvlException(_MSG_GRAPH_TYPE) from None
        try:
            xbars = str(xbars_id)
        except Exception:
            xbars = ''
        try:
            _graph.append({'title': texts[0], 'xlabel': texts[1], 'ylabel': texts[2], 'yylabel': texts[3],
                           'xlinear': flags[0], 'ylinear': flags[1], 'yylinear': flags[2], 'xinvert': flags[3],
                           'yinvert': flags[4], 'yyinvert': flags[5], 'xrange': ranges[0], 'yrange': ranges[1],
                           'yyrange': ranges[2], 'xbars_id': xbars, 'graph': []})
        except Exception:
            raise HvlException(_MSG_GRAPH_CREATE) from None
        return self

    def add(self, name, x, y, yyaxis=False, color=None, linestyle='-', marker='a', graphtype='both',
            interpolation='akima'):
        if not _graph:
            raise HvlException(_MSG_GRAPH_NONE)
        curves = _graph[-1]['graph']
        try:
            x = _Flatten(x)
            y = _Flatten(y)
        except Exception:
            raise HvlException(_MSG_GRAPH_XY_TYPE) from None
        try:
            if name is None or (isinstance(name, str) and not name):
                name = 'Data Set %d' % (len(curves) + 1)
            name = str(name)
            yyaxis = bool(yyaxis)
            x = [float(v) for v in x]
            y = [float(v) for v in y]
        except Exception:
            raise HvlException(_MSG_GRAPH_TYPE) from None
        if not x or not y:
            raise HvlException(_MSG_GRAPH_XY_EMPTY)
        if len(x) != len(y):
            raise HvlException(_MSG_GRAPH_XY_LENGTH)
        if len(curves) >= _MAX_PLOTS:
            raise HvlException(_MSG_GRAPH_CURVES % _MAX_PLOTS)
        number = _Color(color)
        line = _Code(self._LINES, linestyle, _MSG_GRAPH_LINE)
        mark = 9 if marker is None else _Code(self._MARKERS, marker, _MSG_GRAPH_MARKER)
        kind = _Code(self._KINDS, graphtype, _MSG_GRAPH_KIND)
        linear = _Code(self._INTERPOLATIONS, interpolation, _MSG_GRAPH_INTERPOLATION)
        try:
            curves.append({'name': name, 'x': x, 'y': y, 'yaxis': not yyaxis, 'color': number, 'linestyle': line,
                           'marker': mark, 'graphtype': kind, 'lininterp': linear})
        except Exception:
            raise HvlException(_MSG_GRAPH_NONE) from None
        return self

    def addyy(self, name, xx, yy):
        return self.add(name, xx, yy, True)


class _HvlTable(object):
    """Builder of table reports: table(...) starts one, addtable a table in it, addcolumn a column."""

    def __call__(self, title='User Table'):
        if isinstance(title, str) and not title:
            title = 'User Table'
        try:
            title = str(title)
        except Exception:
            raise HvlException(_MSG_TABLE_TYPE) from None
        if len(_table) >= _MAX_TABLES:
            raise HvlException(_MSG_TABLE_MAX % _MAX_TABLES)
        try:
            _table.append({'title': title, 'tables': []})
        except Exception:
            raise HvlException(_MSG_TABLE_CREATE) from None
        return self

    def addtable(self, name):
        if not _table:
            raise HvlException(_MSG_TABLE_NONE)
        tables = _table[-1]['tables']
        if name is None or (isinstance(name, str) and not name):
            name = 'Table %d' % (len(tables) + 1)
        try:
            name = str(name)
        except Exception:
            raise HvlException(_MSG_TABLE_TYPE) from None
        tables.append({'name': name, 'columns': []})
        return self

    def addcolumn(self, header, values, align='r'):
        if not (isinstance(align, str) and len(align) == 1 and align.lower() in ('r', 'l', 'c')):
            align = 'r'
        align = align.lower()
        if not _table or not _table[-1]['tables']:
            raise HvlException(_MSG_TABLE_NO_TABLE)
        columns = _table[-1]['tables'][-1]['columns']
        if len(columns) >= _MAX_TABLE_COL:
            raise HvlException(_MSG_TABLE_COLUMNS % _MAX_TABLE_COL)
        try:
            values = _Flatten(values)
        except Exception:
            raise HvlException(_MSG_TABLE_VALUES_TYPE) from None
        if header is None or (isinstance(header, str) and not header):
            header = 'Column %d' % (len(columns) + 1)
        try:
            header = str(header)
            texts = [str(v) for v in values.astype(str)]
        except Exception:
            raise HvlException(_MSG_TABLE_TYPE) from None
        if not texts or (columns and len(texts) != len(columns[-1]) - 2):
            raise HvlException(_MSG_TABLE_LENGTH)
        if len(texts) > _MAX_TABLE_COL_LEN:
            raise HvlException(_MSG_TABLE_COLUMN_LEN % _MAX_TABLE_COL_LEN)
        columns.append([header, align] + texts)
        return self


class _HvlSummary(object):
    """Builder of summary reports: summary(...) starts one, add gives it a section of labels and values."""

    def __call__(self, title='User Summary'):
        if isinstance(title, str) and not title:
            title = 'Summary'
        try:
            title = str(title)
        except Exception:
            raise HvlException(_MSG_SUMMARY_TYPE) from None
        if len(_summary) >= _MAX_SUMMARIES:
            raise HvlException(_MSG_SUMMARY_MAX % _MAX_SUMMARIES)
        try:
            _summary.append({'title': title, 'summaries': []})
        except Exception:
            raise HvlException(_MSG_SUMMARY_CREATE) from None
        return self

    def add(self, name, labels, values):
        if not _summary:
            raise HvlException(_MSG_SUMMARY_NONE)
        sections = _summary[-1]['summaries']
        try:
            labels = _Flatten(labels)
            values = _Flatten(values)
        except Exception:
            raise HvlException(_MSG_SUMMARY_VALUES_TYPE) from None
        if name is None or (isinstance(name, str) and not name):
            name = 'Section %d' % (len(sections) + 1)
        try:
            name = str(name)
            labels = [str(v) for v in labels.astype(str)]
            values = [str(v) for v in values.astype(str)]
        except Exception:
            raise HvlException(_MSG_SUMMARY_TYPE) from None
        if not labels or len(labels) != len(values):
            raise HvlException(_MSG_SUMMARY_LENGTH)
        if len(labels) > _MAX_SUMMARY_LEN:
            raise HvlException(_MSG_SUMMARY_LEN % _MAX_SUMMARY_LEN)
        try:
            sections.append({'name': name, 'labels': labels, 'values': values})
        except Exception:
            raise HvlException(_MSG_SUMMARY_CREATE) from None
        return self


def _Initialize(graphdata, tabledata, summarydata, controldata, params):
    """The program's lists become the output lists, its parameters the module's; output goes to the
    module's buffers."""
    global _graph, _table, _summary, _control
    _graph = graphdata
    _table = tabledata
    _summary = summarydata
    _control = controldata
    for key, value in params.items():
        _param[key] = value
    sys.stdout = _stdout
    sys.stderr = _stderr


def _CheckType(allowed):
    dataType = _param.get('DataType', '?')
    if dataType not in allowed:
        raise HvlException(_MSG_DATA_TYPE % dataType)


def _SampleNumber(value, low, message):
    """The sample or overlay number as an int from low to _MAX_OVERLAYS; otherwise the message."""
    try:
        number = int(value)
    except Exception:
        raise HvlException(message) from None
    if number < low or number > _MAX_OVERLAYS:
        raise HvlException(message)
    return number


_logger = _Logger(False, 'debug', os.path.join(os.environ.get('HOME', ''), 'Desktop', 'pylog.log'))
graph = _HvlGraph()
table = _HvlTable()
summary = _HvlSummary()
