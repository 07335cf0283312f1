# hvl: the dynamic-chemisorption experiments and the selective-adsorption data.
_MSG_EXPERIMENT = ('Experiment number (exp_num=%d, sec_num=%d) is unavailable.  NOTE: experiment numbers begin '
                   'at one')
_EXPERIMENT_ALIASES = {'calibrated tcd': 'active gas flow rate', 'calibrated tcd units': 'active gas flow rate units'}


def dyn_chem_experiment_all():
    _CheckType([_HVL_TYPE_DYNAMIC_CHEMISORPTION])
    return _param.get('AllExperiments', [])


def dyn_chem_experiment(exp_num, sec_num=0, item=''):
    _CheckType([_HVL_TYPE_DYNAMIC_CHEMISORPTION])
    if exp_num < 1 or sec_num < 0:
        raise HvlException(_MSG_EXPERIMENT % (exp_num, sec_num))
    try:
        experiment = _param['AllExperiments'][exp_num][sec_num]
    except Exception:
        experiment = {}
    if not item:
        return experiment
    key = _EXPERIMENT_ALIASES.get(item, item)
    if key in experiment:
        return experiment[key]
    raise HvlException(_MSG_NOT_AVAILABLE % ('dyn_chem_experiment', item))


def selective_adsorption():
    _CheckType([_HVL_TYPE_SELECTIVE_ADSORPTION])
    return _param.get('selective adsorption', [])
