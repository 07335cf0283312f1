import sys
import io

_inData = {}
_outData = {}
_stdout = io.StringIO()
_stderr = io.StringIO()


def _Initialize(inData, outData):
    global _outData
    _outData = outData
    for key, value in inData.items():
        _inData[key] = value
    sys.stdout = _stdout
    sys.stderr = _stderr
