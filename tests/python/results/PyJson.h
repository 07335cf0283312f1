// Value trees of the tests written as JSON (lists for tuples), as the module's descriptions arrive.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "python/engine/PyValue.h"

namespace pytest {

inline CPyValue Py(const std::string& json) {
  rapidjson::Document document;
  document.Parse(json.c_str());
  EXPECT_FALSE(document.HasParseError()) << json;
  std::optional<CPyValue> value = CPyValue::FromJson(document);
  EXPECT_TRUE(value.has_value()) << json;
  return value.value_or(CPyValue());
}

}  // namespace pytest
