# hvl: the particle-sizing data of the sample, its coarser, finer and reference files and its overlays.


def _ParticleSizingEntry(key):
    _CheckType([_HVL_TYPE_PARTICLE_SIZING])
    try:
        return _param[key]
    except Exception:
        _logger.exception('The particle-sizing data %s are not available.' % key)
        return None


def particle_sizing_sample():
    return _ParticleSizingEntry('main')


def particle_sizing_coarser():
    return _ParticleSizingEntry('coarser')


def particle_sizing_finer():
    return _ParticleSizingEntry('finer')


def particle_sizing_reference():
    return _ParticleSizingEntry('reference')


def particle_sizing_overlay(sample_number):
    _CheckType([_HVL_TYPE_PARTICLE_SIZING])
    try:
        number = int(sample_number)
        if number < 0 or number > 7:
            return None
        return _param['overlay'][str(number)]
    except Exception:
        _logger.exception('The particle-sizing overlay %s is not available.' % sample_number)
        return None
