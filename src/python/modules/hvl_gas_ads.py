# hvl: the gas-adsorption data (isotherms, overlays, imported pore data, adsorptive and gas data, report
# results, scan data).
_MSG_ISOTHERM_PRESSURE = "Isotherm (press_type='%s') was not expected in hvl.isotherm; press_type is 'rel' or 'abs'." % '?'
_MSG_ISOTHERM_NUMBER = ('Isotherm (sample_number=%%s) was not expected in hvl.isotherm; sample_number should be '
                        'between 0 and %s.' % _MAX_OVERLAYS) % '?'
_MSG_OVERLAY_NUMBER = ("Overlay (overlay_number=%%s, press_type='%%s') was not expected in hvl.overlay; "
                       "overlay_number should be between 1 and %s, press_type should be 'rel' or 'abs'."
                       % _MAX_OVERLAYS) % ('?', '?')
_MSG_IMPORT_NUMBER = ('Imported data (import_number=%%s) was not expected in hvl.imported_pore_data; import_number '
                      'should be between 1 and %s. ' % _MAX_OVERLAYS) % '?'
_MSG_ADSORPTIVE_NUMBER = ('Adsorptive data (overlay_number=%%s) was not expected in hvl.adsorptive_data; '
                          'overlay_number should be between 0 and %s. ' % _MAX_OVERLAYS) % '?'
_MSG_REPORT_NUMBER = ('Identifier (sample_number=%%s) was not expected in hvl.report; sample_number should be '
                      'between 0 and %s. ' % _MAX_OVERLAYS) % '?'
_MSG_GAS = "The data for gas '%s' is not available."
_MSG_GAS_PROPERTY = "The gas property '%s' is not available."

_ISOTHERM_ITEMS = {'relative pressure': 0, 'absolute pressure': 1, 'quantity adsorbed': 2, 'quantity dosed': 3,
                   'compressibility factor': 4, 'number adsorption': 5, 'ambient freespace': 6,
                   'analysis freespace': 7}


def _IsothermEntry(number):
    if number == 0:
        return _param['Isotherm']
    try:
        overlays = _param['Overlay']
        if len(overlays) < number:
            raise KeyError(number)
        return overlays[number]
    except Exception:
        raise HvlException(_MSG_OVERLAY_NOT_AVAILABLE) from None


def isotherm(press_type='rel', sample_number=0, item=''):
    _CheckType([_HVL_TYPE_PHYSISORPTION])
    if not item and str(press_type).lower() not in ('rel', 'abs'):
        raise HvlException(_MSG_ISOTHERM_PRESSURE)
    number = _SampleNumber(sample_number, 0, _MSG_ISOTHERM_NUMBER)
    entry = _IsothermEntry(number)
    if item:
        key = str(item).lower()
        if key not in _ISOTHERM_ITEMS:
            raise HvlException(_MSG_NOT_AVAILABLE % ('isotherm', item))
        value = entry[_ISOTHERM_ITEMS[key]]
        return numpy.array(value) if _ISOTHERM_ITEMS[key] <= 4 else value
    pressures = entry[1] if str(press_type).lower() == 'abs' else entry[0]
    return (numpy.array(pressures), numpy.array(entry[2]), entry[5], entry[6], entry[7], entry[8], entry[9])


def overlay(overlay_number=1, press_type='rel'):
    _CheckType([_HVL_TYPE_PHYSISORPTION])
    number = _SampleNumber(overlay_number, 1, _MSG_OVERLAY_NUMBER)
    return isotherm(press_type, number)


def imported_pore_data(import_number=1):
    _CheckType([_HVL_TYPE_PHYSISORPTION])
    number = _SampleNumber(import_number, 1, _MSG_IMPORT_NUMBER)
    try:
        data = _param['Import'][number]
        name = next(iter(data))
        widths, volumes = data[name]
        return (numpy.array(widths), numpy.array(volumes), name)
    except Exception:
        return (numpy.array([]), numpy.array([]), '')


def adsorptive_data(sample_number=0):
    _CheckType([_HVL_TYPE_PHYSISORPTION, _HVL_TYPE_CHEMISORPTION, _HVL_TYPE_DYNAMIC_CHEMISORPTION])
    number = _SampleNumber(sample_number, 0, _MSG_ADSORPTIVE_NUMBER)
    try:
        info = _param['SampleInfo'][number]
        return (info['molecular csa'], info['hard sphere diameter'], info['density conversion factor'],
                info['molecular weight'], info['analysis gas'])
    except Exception:
        return (0.0, 0.0, 0.0, 0.0, '')


def _Gases():
    gases = []
    for text in _param.get('AdsorptiveData', []):
        try:
            gas = json.loads(text)
        except Exception:
            continue
        if isinstance(gas, dict):
            gases.append(gas)
    return gases


def gas_data(mnemonic='', gas_property='', return_dict=False):
    _CheckType([_HVL_TYPE_PHYSISORPTION, _HVL_TYPE_CHEMISORPTION, _HVL_TYPE_DYNAMIC_CHEMISORPTION,
                _HVL_TYPE_SELECTIVE_ADSORPTION])
    gases = _Gases()
    if not mnemonic:
        return [gas['mnemonic'] for gas in gases if 'mnemonic' in gas]
    found = None
    for gas in gases:
        if gas.get('mnemonic') == mnemonic:
            found = gas
    if return_dict:
        if found is None:
            raise HvlException(_MSG_GAS % mnemonic)
        return found
    if not gas_property:
        return list(found.keys()) if found is not None else []
    if found is None or gas_property not in found:
        raise HvlException(_MSG_GAS_PROPERTY % gas_property)
    return found[gas_property]


def report(report_name='', result='', sample_number=0):
    number = _SampleNumber(sample_number, 0, _MSG_REPORT_NUMBER)
    try:
        reports = _param['ReportData'][number]
        if not report_name:
            return list(reports.keys())
        results = reports[report_name]
        if not result:
            return list(results.keys())
        value = results[result]
        if result == 'incremental distribution':
            if (isinstance(value, (list, tuple)) and len(value) == 2 and isinstance(value[0], list)
                    and isinstance(value[1], list)):
                return (numpy.array(value[0]), numpy.array(value[1]), 'incremental distribution')
            return (numpy.array([]), numpy.array([]), '')
        return value
    except Exception:
        return 0.0


def scan_data(sample_number=0):
    _CheckType([_HVL_TYPE_PHYSISORPTION, _HVL_TYPE_CHEMISORPTION])
    try:
        return _param['ScanData'][int(sample_number)]
    except Exception:
        raise HvlException(_MSG_OVERLAY_NOT_AVAILABLE) from None
