# hvl: the chemisorption data (isotherm branches, overlays, metal composition).
_MSG_CHEM_BRANCH = ("Isotherm (branch='%s') was not expected in hvl.chem_isotherm; branch is 'primary', 'repeat' "
                    "or 'difference'.")
_MSG_CHEM_ITEM = "The argument item='%s' was not expected in hvl.chem_isotherm; allowed item is 'sample temperature'."
_MSG_CHEM_COMBINATION = "Arguments (branch='%s') and (item='%s') are not compatible in hvl.chem_isotherm"
_MSG_CHEM_OVERLAY_NUMBER = ("Overlays (branch='%s') was not expected in hvl.chem_overlays; branch is 'primary', "
                            "'repeat' or 'difference'.")
_MSG_CHEM_OVERLAY = "Invalid overlay number ('%d')."
_MSG_METAL_NUMBER = ('Metal composition (sample_number=%%s) was not expected in hvl.metal_composition; '
                     'sample_number should be between 0 and %s.' % _MAX_OVERLAYS) % '?'

# The items of a branch in the seven lists: pressures, quantities, temperatures.
_CHEM_BRANCHES = {'primary': (0, 1, 2), 'repeat': (3, 4, 5), 'difference': (0, 6, None)}


def _ChemArguments(branch, item):
    key = str(branch).lower()
    if key not in _CHEM_BRANCHES:
        raise HvlException(_MSG_CHEM_BRANCH % branch)
    if item is not None and str(item).lower() != 'sample temperature':
        raise HvlException(_MSG_CHEM_ITEM % item)
    if key == 'difference' and item is not None:
        raise HvlException(_MSG_CHEM_COMBINATION % (branch, item))
    return key


def _ChemBranch(lists, key, item):
    pressures, quantities, temperatures = _CHEM_BRANCHES[key]
    if item is not None:
        return numpy.array(lists[temperatures])
    return (numpy.array(lists[pressures]), numpy.array(lists[quantities]))


def chem_isotherm(branch='primary', item=None):
    _CheckType([_HVL_TYPE_CHEMISORPTION])
    key = _ChemArguments(branch, item)
    try:
        return _ChemBranch(_param['Isotherm'], key, item)
    except Exception:
        return (numpy.array([]), numpy.array([]))


def chem_overlay(overlay_number=1, branch='primary', item=None):
    _CheckType([_HVL_TYPE_CHEMISORPTION])
    key = _ChemArguments(branch, item)
    number = _SampleNumber(overlay_number, 1, _MSG_CHEM_OVERLAY_NUMBER % branch)
    overlays = _param.get('Overlay', {})
    if number not in overlays:
        raise HvlException(_MSG_CHEM_OVERLAY % number)
    try:
        return _ChemBranch(overlays[number], key, item)
    except Exception:
        raise HvlException(_MSG_CHEM_BRANCH % branch) from None


def metal_composition(metal='', metal_property='', sample_number=0):
    _CheckType([_HVL_TYPE_CHEMISORPTION, _HVL_TYPE_DYNAMIC_CHEMISORPTION])
    number = _SampleNumber(sample_number, 0, _MSG_METAL_NUMBER)
    try:
        metals = _param['Metals'][number]
        if not metal:
            return list(metals.keys())
        if metal not in metals:
            return []
        if not metal_property:
            return metals[metal]
        return metals[metal][metal_property]
    except Exception:
        return []
