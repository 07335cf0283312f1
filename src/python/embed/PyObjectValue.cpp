/*
 * Converts value trees to Python objects and back, one recursive function for each direction. Both
 * report failure by an empty result with a Python exception set, which the caller must raise or
 * clear. CRef releases partly built objects on the early returns. Converting from Python may run
 * the object's own code, so containers are read with care for changes made meanwhile.
 */
#define PY_SSIZE_T_CLEAN
#include "python/embed/PyObjectValue.h"

#include <string>
#include <utility>
#include <vector>

#include <Python.h>

namespace pyembed {

namespace {

// Owns one reference.
class CRef {
 public:
  // Takes over the caller's reference without adding one; a borrowed reference needs its own
  // increment first.
  explicit CRef(PyObject* object = nullptr) : m_object(object) {}
  CRef(const CRef&) = delete;
  CRef& operator=(const CRef&) = delete;
  ~CRef() { Py_XDECREF(m_object); }
  PyObject* Get() const { return m_object; }
  // Leaves null behind, so the destructor does not drop the reference handed to the caller.
  PyObject* Release() { return std::exchange(m_object, nullptr); }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  PyObject* m_object;
};

PyObject* ToPythonAt(const CPyValue& value, int depth) {
  // The root has depth 0 and each container level adds one; the limit keeps the recursion from
  // exhausting the stack.
  if (depth > CPyValue::kMaxDepth) {
    PyErr_SetString(PyExc_ValueError, "nesting too deep");
    return nullptr;
  }
  switch (value.Kind()) {
    case EPyKind::None: Py_RETURN_NONE;
    case EPyKind::Bool: return PyBool_FromLong(value.AsBool() ? 1 : 0);
    case EPyKind::Int: return PyLong_FromLongLong(value.AsInt());
    case EPyKind::Float: return PyFloat_FromDouble(value.AsFloat());
    case EPyKind::Str:
      // Strict decoding raises an exception on invalid UTF-8 instead of replacing characters. The
      // explicit size keeps embedded zeros.
      return PyUnicode_DecodeUTF8(value.Text().data(), static_cast<Py_ssize_t>(value.Text().size()), "strict");
    case EPyKind::Bytes:
      return PyBytes_FromStringAndSize(value.Text().data(), static_cast<Py_ssize_t>(value.Text().size()));
    case EPyKind::List:
    case EPyKind::Tuple: {
      const bool list = value.Kind() == EPyKind::List;
      const auto count = static_cast<Py_ssize_t>(value.Items().size());
      // The slots start as null, which Python accepts when it frees a container abandoned halfway.
      CRef result(list ? PyList_New(count) : PyTuple_New(count));
      if (!result) return nullptr;
      for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = ToPythonAt(value.Items()[static_cast<std::size_t>(i)], depth + 1);
        if (!item) return nullptr;
        // Both steal the item's reference.
        if (list)
          PyList_SET_ITEM(result.Get(), i, item);
        else
          PyTuple_SET_ITEM(result.Get(), i, item);
      }
      return result.Release();
    }
    case EPyKind::Dict: {
      CRef result(PyDict_New());
      if (!result) return nullptr;
      for (const CPyValue::Entry& entry : value.Entries()) {
        CRef key(ToPythonAt(entry.first, depth + 1));
        if (!key) return nullptr;
        CRef item(ToPythonAt(entry.second, depth + 1));
        // Unlike the list and tuple macros, this call takes its own references, so both CRefs
        // still release theirs. Equal keys merge: (1, "a") then (True, "b") gives {1: "b"}. An
        // unhashable key fails.
        if (!item || PyDict_SetItem(result.Get(), key.Get(), item.Get()) != 0) return nullptr;
      }
      return result.Release();
    }
  }
  PyErr_SetString(PyExc_ValueError, "a value of an unknown kind");
  return nullptr;
}

std::optional<CPyValue> FromPythonAt(PyObject* object, int depth) {
  if (depth > CPyValue::kMaxDepth) {
    PyErr_SetString(PyExc_ValueError, "a result nested too deep to be handed to the program");
    return std::nullopt;
  }
  if (object == Py_None) return CPyValue::None();
  // Must precede the integer test, because bool is a subclass of int and True would otherwise
  // become 1.
  if (PyBool_Check(object)) return CPyValue::Bool(object == Py_True);
  if (PyLong_Check(object)) {
    const long long number = PyLong_AsLongLong(object);
    // -1 is also a legitimate number, so only a pending exception means failure, as for 2**63,
    // which does not fit.
    if (number == -1 && PyErr_Occurred()) return std::nullopt;
    return CPyValue::Int(number);
  }
  if (PyFloat_Check(object)) return CPyValue::Float(PyFloat_AS_DOUBLE(object));
  if (PyUnicode_Check(object)) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(object, &size);
    // Null for text without a UTF-8 form, such as a lone surrogate.
    if (!text) return std::nullopt;
    return CPyValue::Str(std::string(text, static_cast<std::size_t>(size)));
  }
  if (PyBytes_Check(object))
    return CPyValue::Bytes(std::string(PyBytes_AS_STRING(object), static_cast<std::size_t>(PyBytes_GET_SIZE(object))));
  if (PyList_Check(object) || PyTuple_Check(object)) {
    const bool list = PyList_Check(object);
    std::vector<CPyValue> items;
    // A list may change under the conversion (an item's __index__ is Python code): its size is read anew.
    for (Py_ssize_t i = 0; i < (list ? PyList_GET_SIZE(object) : PyTuple_GET_SIZE(object)); ++i) {
      CRef item(list ? PyList_GetItem(object, i) : PyTuple_GetItem(object, i));
      // Both getters return a borrowed reference. The increment balances the CRef's release and
      // keeps the item alive if its conversion removes it from the list.
      Py_XINCREF(item.Get());
      if (!item) return std::nullopt;
      std::optional<CPyValue> value = FromPythonAt(item.Get(), depth + 1);
      if (!value) return std::nullopt;
      items.push_back(std::move(*value));
    }
    return list ? CPyValue::List(std::move(items)) : CPyValue::Tuple(std::move(items));
  }
  if (PyDict_Check(object)) {
    // The list of pairs is a snapshot holding its own references, so code run by a conversion may
    // change the dict without disturbing the loop.
    CRef pairs(PyDict_Items(object));
    if (!pairs) return std::nullopt;
    std::vector<CPyValue::Entry> entries;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(pairs.Get()); ++i) {
      PyObject* pair = PyList_GET_ITEM(pairs.Get(), i);
      std::optional<CPyValue> key = FromPythonAt(PyTuple_GET_ITEM(pair, 0), depth + 1);
      if (!key) return std::nullopt;
      std::optional<CPyValue> value = FromPythonAt(PyTuple_GET_ITEM(pair, 1), depth + 1);
      if (!value) return std::nullopt;
      entries.emplace_back(std::move(*key), std::move(*value));
    }
    return CPyValue::Dict(std::move(entries));
  }
  // NumPy's arrays and scalars give their plain form.
  if (PyObject_HasAttrString(object, "tolist") && !PyType_Check(object)) {
    CRef plain(PyObject_CallMethod(object, "tolist", nullptr));
    if (!plain) return std::nullopt;
    // A result that is the object itself, or a non-list that again offers tolist, is not followed,
    // which prevents endless unwrapping. An array of two rows becomes a list of two lists.
    if (plain.Get() != object && (PyList_Check(plain.Get()) || !PyObject_HasAttrString(plain.Get(), "tolist")))
      return FromPythonAt(plain.Get(), depth + 1);
  }
  // Tried before the float conversion, so integer-like objects keep their exact value.
  if (PyIndex_Check(object)) {
    CRef number(PyNumber_Index(object));
    if (!number) return std::nullopt;
    return FromPythonAt(number.Get(), depth + 1);
  }
  // Takes objects that offer __float__, such as Decimal("0.5"), which becomes 0.5.
  if (Py_TYPE(object)->tp_as_number && Py_TYPE(object)->tp_as_number->nb_float) {
    CRef number(PyNumber_Float(object));
    if (!number) return std::nullopt;
    return FromPythonAt(number.Get(), depth + 1);
  }
  // Reached by a set, for example: the conversion fails as a whole instead of dropping the value.
  PyErr_Format(PyExc_TypeError, "Object of type %s cannot be handed to the program", Py_TYPE(object)->tp_name);
  return std::nullopt;
}

}  // namespace

// The caller owns the returned reference and must release it.
PyObject* ToPython(const CPyValue& value) { return ToPythonAt(value, 0); }

std::optional<CPyValue> FromPython(PyObject* object) { return FromPythonAt(object, 0); }

}  // namespace pyembed
