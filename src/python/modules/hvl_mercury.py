# hvl: the mercury-porosimetry data (intrusion and extrusion half cycles, mercury properties).
_MSG_XAXIS = "xaxis type not recognized in hvl.intrusion or hvl.extrusion. xaxis is 'pressure' or 'diameter'  "
_MSG_CYCLE = 'cycle index exceeds bounds in hvl.intrusion or hvl.extrusion'
_MSG_MERCURY_PROPERTY = "the mercury property '%s' is not available"


def intrusion(xaxis='pressure', cycle=1):
    return intrusion_data(xaxis, 2 * (cycle - 1))


def extrusion(xaxis='pressure', cycle=1):
    return intrusion_data(xaxis, 2 * (cycle - 1) + 1)


def intrusion_data(xaxis, half_cycle):
    _CheckType([_HVL_TYPE_HGPOROSIMETRY])
    axis = str(xaxis).lower()
    if axis not in ('pressure', 'diameter'):
        raise HvlException(_MSG_XAXIS)
    try:
        data = _param['Intrusion'][0]
        starts = list(data['start index'])
    except Exception:
        return (numpy.array([]), numpy.array([]))
    if half_cycle < 0 or half_cycle >= len(starts):
        raise HvlException(_MSG_CYCLE)
    try:
        volumes = data['volume']
        begin = starts[half_cycle]
        end = starts[half_cycle + 1] if half_cycle + 1 < len(starts) else len(volumes)
        return (numpy.array(data[axis][begin:end]), numpy.array(volumes[begin:end]))
    except Exception:
        return (numpy.array([]), numpy.array([]))


def mercury_properties(property='', sample_number=0):
    _CheckType([_HVL_TYPE_HGPOROSIMETRY])
    try:
        properties = _param['MercuryProperties'][int(sample_number)]
        if not property:
            return list(properties.keys())
        return properties[property]
    except Exception:
        raise HvlException(_MSG_MERCURY_PROPERTY % property) from None
