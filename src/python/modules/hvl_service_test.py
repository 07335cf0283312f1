# hvl: the data of a service test (its data sets and its log).
_HVL_TYPE_SERVICE_TEST = 'Service Test'


def get_service_test_data():
    _CheckType([_HVL_TYPE_SERVICE_TEST])
    return _param['svt-datasets']


def get_service_test_log():
    _CheckType([_HVL_TYPE_SERVICE_TEST])
    return _param['svt-log']
