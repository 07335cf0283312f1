# hvl: the pycnometry data (samples, their cycles and equilibration pressures).
_MSG_PYCNOMETRY_ARGUMENTS = "Invalid arguments to '%s'."


def pycnometry_sample(sample_number=0):
    _CheckType([_HVL_TYPE_PYCNOMETRY])
    try:
        return _param['Pycnometry'][sample_number]
    except Exception:
        return None


def _PycnometryCycle(sample_number, cycle_number, function):
    """The sample's data lists and the cycle's index, or (None, None) when the sample is not there."""
    try:
        number = int(sample_number)
        index = int(cycle_number) - 1
    except Exception:
        raise HvlException(_MSG_PYCNOMETRY_ARGUMENTS % function) from None
    try:
        return _param['Pycnometry'][number]['data'], index
    except Exception:
        return None, index


def _CycleItem(values, index, missing):
    try:
        if index < 0:
            return missing
        return values[index]
    except Exception:
        return missing


def pycnometry_cycle_data(sample_number=0, cycle_number=1):
    _CheckType([_HVL_TYPE_PYCNOMETRY])
    data, index = _PycnometryCycle(sample_number, cycle_number, 'pycnometry_cycle_data')
    if data is None or index < 0 or index >= len(data.get('time', [])):
        return [None, None, None, None]
    return [_CycleItem(data.get(key, []), index, None) for key in ('time', 'p1', 'p2', 'temperature')]


def pycnometry_equilibration_data(sample_number=0, cycle_number=1):
    _CheckType([_HVL_TYPE_PYCNOMETRY])
    data, index = _PycnometryCycle(sample_number, cycle_number, 'pycnometry_equilibration_data')
    if data is None:
        return [[], []]
    return [_CycleItem(data.get(key, []), index, []) for key in ('p1 equil', 'p2 equil')]
