// Python objects of the worker and the value tree of the program's exchange. Only the worker links this
// folder; it runs with the interpreter's lock held.
#pragma once

#include <optional>

#include "python/engine/PyValue.h"

// Python.h's object type without Python.h.
struct _object;
using PyObject = _object;

namespace pyembed {

// A new reference to the value as a Python object (str from UTF-8, tuples as tuples), or null with a
// Python error pending.
PyObject* ToPython(const CPyValue& value);
// The object as a value, or none with a Python error pending (TypeError for an object of no plain type,
// OverflowError for an int past 64 bits, ValueError past the nesting limit). Subclasses count as their
// base; an object with __index__ is an int, one with __float__ a float (NumPy's scalars).
std::optional<CPyValue> FromPython(PyObject* object);

}  // namespace pyembed
