# hvl: the sample information of every data type.
_MSG_SAMPLE_NUMBER = ('Sample (overlay_number=%%s) was not expected in hvl.sample_information; overlay_number '
                      'should be between 0 and %s.' % _MAX_OVERLAYS) % '?'
_MSG_SAMPLE_ITEM = ('Unidentified item keyword in hvl.sample_information.\n'
                    'Call hvl.sample_information() with no arguments to see the available keywords.')
_MSG_MATERIAL_NUMBER = ('Sample (overlay_number=%%s) was not expected in hvl.material_properties; overlay_number '
                        'should be between 0 and %s.' % _MAX_OVERLAYS) % '?'
_MSG_MATERIAL_PROPERTY = "the material property '%s' is not available"


def sample_information(item='', sample_number=0):
    number = _SampleNumber(sample_number, 0, _MSG_SAMPLE_NUMBER)
    try:
        info = _param['SampleInfo'][number]
        keys = list(info.keys())
    except Exception:
        raise HvlException(_MSG_SAMPLE_ITEM) from None
    if not item:
        return keys
    if item in info:
        return info[item]
    raise HvlException(_MSG_NOT_AVAILABLE % ('sample_information', item))


def material_properties(property='', sample_number=0):
    _CheckType([_HVL_TYPE_HGPOROSIMETRY, _HVL_TYPE_PYCNOMETRY])
    number = _SampleNumber(sample_number, 0, _MSG_MATERIAL_NUMBER)
    try:
        properties = _param['MaterialProperties'][number]
        if not property:
            return list(properties.keys())
        return properties[property]
    except Exception:
        raise HvlException(_MSG_MATERIAL_PROPERTY % property) from None
