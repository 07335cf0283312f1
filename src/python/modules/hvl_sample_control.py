# hvl: the samples a parameter control hands to the script and the builder of parameter controls with
# their state file.
_MSG_SAMPLE_DATA = 'Error accessing sample data.'
_MSG_CONTROL_SET = 'Error creating control set.'
_MSG_CONTROL_NO_DATA = 'Error:  No control data was passed to add.'
_MSG_CONTROL_NO_SET = ('Could not access a set of controls when controls.add() was called.  Create a named set of '
                       'controls before adding a control.')
_MSG_CONTROL_NO_ID = 'Error creating control:  A unique id is required.'
_MSG_CONTROL_SET_BAD = 'Error creating control:  The control set is uninterpretable.'
_MSG_CONTROL_XBARS = 'Error creating control:  In improper value was supplied'
_MSG_CONTROL_SAMPLE_TYPE = 'Can not identify sample of type: %s.'
_MSG_CONTROL_NOT_FOUND = 'Error getting control value:  The control id %s was not found.'
_MSG_CONTROL_ID_TYPE = 'Error getting control value:  The control id must be a string.'
_MSG_CONTROL_NO_RESULT = 'Error getting control value:  requested control ID did not return a result.'
_MSG_CONTROL_LIST = 'Error accessing the control list from the application.'


class PhysisorptionSample(Sample):
    def adsorption(self):
        try:
            if 'relative pressure' in self.data:
                return {'relative pressure': self.data['relative pressure'],
                        'quantity adsorbed': self.data['quantity adsorbed']}
        except Exception:
            pass
        raise HvlException(_MSG_SAMPLE_DATA)


class MercurySample(Sample):
    def intrusion(self):
        try:
            if 'start index' in self.data and 'pressure' in self.data:
                starts = self.data['start index']
                end = starts[1] if len(starts) > 1 else None
                return {key: list(self.data[key])[:end] for key in ('pressure', 'diameter', 'volume')}
        except Exception:
            pass
        raise HvlException(_MSG_SAMPLE_DATA)


def _Pair(value):
    if value is None:
        return (None, None)
    if len(value) < 2:
        return None
    try:
        return tuple(None if item is None else float(item) for item in (value[0], value[1]))
    except Exception:
        raise HvlException(_MSG_CONTROL_XBARS) from None


class _HvlControl(object):
    """Builder of the script's parameter controls: control(set_id) starts a set, the add functions describe
    controls in it, done brings their values up to date from the program or the state file."""

    def __call__(self, set_id='controls'):
        _CheckType([_HVL_TYPE_MULTITYPE])
        try:
            _control.append({'set id': set_id, 'control set': []})
        except Exception:
            raise HvlException(_MSG_CONTROL_SET) from None
        return self

    def add(self, newcontrol=None):
        _CheckType([_HVL_TYPE_MULTITYPE])
        if not newcontrol:
            raise HvlException(_MSG_CONTROL_NO_DATA)
        if not _control:
            raise HvlException(_MSG_CONTROL_NO_SET)
        try:
            hasId = 'id' in newcontrol
        except Exception:
            hasId = False
        if not hasId:
            raise HvlException(_MSG_CONTROL_NO_ID)
        try:
            _control[-1]['control set'].append(newcontrol)
        except Exception:
            raise HvlException(_MSG_CONTROL_SET_BAD) from None
        return self

    def add_numeric(self, type='double', id='', label='', value=None, units='', minval=None, maxval=None):
        _CheckType([_HVL_TYPE_MULTITYPE])
        return self.add({'type': 'numeric', 'subtype': type, 'id': id, 'label': label, 'value': value,
                         'units': units, 'min': minval, 'max': maxval})

    def add_static(self, type='text', id='', value=''):
        _CheckType([_HVL_TYPE_MULTITYPE])
        return self.add({'type': 'static', 'subtype': type, 'id': id, 'value': value})

    def add_checkbox(self, id='', value=True):
        _CheckType([_HVL_TYPE_MULTITYPE])
        return self.add({'type': 'checkbox', 'id': id, 'value': value})

    def add_fileselect(self, id='', value='', label='Select file...', default_description=''):
        _CheckType([_HVL_TYPE_MULTITYPE])
        return self.add({'type': 'file select', 'id': id, 'value': value, 'label': label,
                         'default description': default_description})

    def add_checklistbox(self, id='', value=None, label='Select Reports'):
        _CheckType([_HVL_TYPE_MULTITYPE])
        return self.add({'type': 'listbox', 'subtype': 'checklist', 'id': id,
                         'value': [] if value is None else value, 'label': label})

    def add_subdialog(self, id='', modal=True, label='range', value=None, controls=''):
        _CheckType([_HVL_TYPE_MULTITYPE])
        return self.add({'type': 'subdialog', 'modal': modal, 'controls': controls, 'id': id, 'label': label,
                         'value': value if value else label})

    def add_textedit(self, id='', value=''):
        _CheckType([_HVL_TYPE_MULTITYPE])
        self.add({'type': 'text', 'id': id, 'value': value})

    def add_dftmodel(self, id='', sample_id=''):
        _CheckType([_HVL_TYPE_MULTITYPE])
        self.add({'type': 'dft model', 'id': id, 'sample id': sample_id, 'value': {}})

    def add_xbars(self, id='', type='range', value=None):
        _CheckType([_HVL_TYPE_MULTITYPE])
        pair = _Pair(value)
        if pair is None:
            return self
        return self.add({'type': 'xbar', 'subtype': type, 'id': id, 'value': pair})

    def add_sample(self, id='', type='', label='', default_description=''):
        _CheckType([_HVL_TYPE_MULTITYPE])
        if type not in ('physisorption', 'mercury'):
            raise HvlException(_MSG_CONTROL_SAMPLE_TYPE % type)
        return self.add({'type': 'sample', 'subtype': type, 'id': id, 'value': {}, 'label': label,
                         'default description': default_description})

    @staticmethod
    def getcontrol(ctrl_id):
        try:
            for controlSet in _control:
                for description in controlSet['control set']:
                    if description.get('id') == ctrl_id:
                        return description
        except Exception:
            raise HvlException(_MSG_CONTROL_NOT_FOUND % ctrl_id) from None
        return {}

    def getvalue(self, ctrl_id):
        _CheckType([_HVL_TYPE_MULTITYPE])
        if not isinstance(ctrl_id, str):
            raise HvlException(_MSG_CONTROL_ID_TYPE)
        description = self.getcontrol(ctrl_id)
        if not description:
            raise HvlException(_MSG_CONTROL_NO_RESULT)
        if description.get('type') == 'sample':
            subtype = description.get('subtype')
            if subtype == 'physisorption':
                return PhysisorptionSample(description.get('value'))
            if subtype == 'mercury':
                return MercurySample(description.get('value'))
            raise HvlException(_MSG_CONTROL_SAMPLE_TYPE % subtype)
        return description['value']

    @staticmethod
    def is_print_mode():
        return _param['notify']['do print']

    def done(self):
        _CheckType([_HVL_TYPE_MULTITYPE])
        notify = _param['notify']
        path = notify['save directory'] + notify['save name'] + '.pyrpt'
        if notify['do read state'] and os.path.exists(path):
            with open(path, encoding='utf-8') as stateFile:
                updates = ast.literal_eval(stateFile.read())['parameters']
        else:
            updates = None
        try:
            if updates is None:
                updates = _param['control']
            for entry in updates:
                if 'control set' not in entry:
                    continue
                for description in entry['control set']:
                    target = self.getcontrol(description['id'])
                    if target:
                        target['value'] = description['value']
        except HvlException:
            raise
        except Exception:
            raise HvlException(_MSG_CONTROL_LIST) from None
        if notify['do write state']:
            state = {'report id': 'unified method', 'report version': '1.0', 'parameters': _control}
            with open(path, 'w', encoding='utf-8') as stateFile:
                stateFile.write(pprint.pformat(state, indent=1, width=100000))
        return self


control = _HvlControl()
