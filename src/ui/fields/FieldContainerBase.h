// The interface shared by field containers: the editor of a window (CHVEditorBase) and the sub-editor
// (CSubEditor), a group of fields that hands its fields to its owner editor. Also the makers that
// build a field of one kind and add it to the container they are called on.
#pragma once

#include <cstdint>
#include <memory>

class CStr;
class CHVField;
class CHVFieldData;
class CHVButtonField;
class CHVCheckField;
class CHVRadioField;
class CHVStaticField;
class CHVTextEditField;
class CSubEditor;
template <typename T>
class CHVNumericEditField;
template <typename T>
class TFormattedNumeric;

class CHVFieldContainerBase {
 public:
  CHVFieldContainerBase() = default;
  CHVFieldContainerBase(const CHVFieldContainerBase&) = delete;
  CHVFieldContainerBase& operator=(const CHVFieldContainerBase&) = delete;
  virtual ~CHVFieldContainerBase() = default;

  // Registers a field to be disabled while the document is in one of the hub states of the mask.
  virtual void AddStateLock(CHVField* field, uint16_t stateMask) = 0;
  // With byId: the field of that control id; otherwise the field bound to the data at the address key.
  virtual CHVField* FindField(bool byId, uintptr_t key) const = 0;
  virtual CHVField* FindFieldById(int id) const = 0;
  // Takes ownership of a sub-editor.
  virtual void AdoptSubEditor(CSubEditor* subEditor) = 0;
  // Takes ownership of a field; answers the field kept, or null when it was destroyed (duplicate id,
  // or no editor to keep it).
  virtual CHVField* AddField(std::unique_ptr<CHVField> field) = 0;

  CHVField* FindFieldByData(const void* data) const { return FindField(false, reinterpret_cast<uintptr_t>(data)); }

  // Adds a field made elsewhere and answers it with its own type (null when it was not kept).
  template <typename F>
  F* Add(std::unique_ptr<F> field) {
    F* raw = field.get();
    return AddField(std::move(field)) ? raw : nullptr;
  }

  // Field makers: each builds its field, adds it here and answers it (owned by the container; null
  // when a field of that id was already there).
  CHVCheckField* AddCheckField(short* member, int controlId);
  CHVCheckField* AddCheckField(unsigned short* member, int controlId);
  CHVCheckField* AddCheckField(int controlId, short* member) { return AddCheckField(member, controlId); }
  CHVCheckField* AddCheckField(int controlId, unsigned short* member) { return AddCheckField(member, controlId); }
  // A check box over a one-byte flag.
  CHVCheckField* AddCheckFieldFromDesc(bool* member, int controlId);
  CHVRadioField* AddRadioField(short* member, int firstId, int lastId);
  CHVRadioField* AddRadioField(unsigned short* member, int firstId, int lastId);
  CHVRadioField* AddRadioField(std::shared_ptr<CHVFieldData> data, int firstId, int lastId);
  CHVTextEditField* AddTextEditField(CStr* boundText, int maxLength, uint32_t options, int controlId, int labelId = 0,
                                     int unitId = 0);
  CHVTextEditField* AddTextEditField(int controlId, CStr* boundText, int maxLength = 255);
  CHVButtonField* AddButtonField(int controlId);
  CHVStaticField* AddStaticField(int controlId);
  CHVStaticField* AddStaticField(int controlId, const CStr& text);
  CHVNumericEditField<double>* AddNumericEditField(TFormattedNumeric<double>& number, int controlId, int labelId = 0,
                                                   int unitId = 0);
};

// Makers shared by editors: each adds its field to the container and answers it (null when a field of
// that id was already there). A radio field given as enabler enables the new field only while its
// button enablingButtonId is selected.
CHVNumericEditField<double>* AddNumericEditField(CHVFieldContainerBase& container, int controlId,
                                                 TFormattedNumeric<double>& number, int labelId = 0, int unitId = 0,
                                                 CHVRadioField* enabler = nullptr, int enablingButtonId = 0);
CHVNumericEditField<double>* AddNumericEditFieldRanged(CHVFieldContainerBase& container, int controlId, double* value,
                                                       int width, int decimals, double minimum, double maximum,
                                                       CHVRadioField* enabler = nullptr, int enablingButtonId = 0);
CHVStaticField* AddStaticField(CHVFieldContainerBase& container, int controlId, const CStr& text);

// Numeric edit fields over a plain double without units, handed to the caller.
std::unique_ptr<CHVNumericEditField<double>> MakeUniqueNumericEditFieldDouble(int controlId, double* value, int width,
                                                                              int decimals);
std::unique_ptr<CHVNumericEditField<double>> MakeNumericEditFieldDouble(int controlId, double* value, int width,
                                                                        int decimals, int labelId = 0, int unitId = 0);
