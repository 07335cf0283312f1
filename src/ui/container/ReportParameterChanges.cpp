/*
 * Compares two report-parameter trees and turns their differences into indented text lines.
 * Compare walks both trees together and recurses into groups present on both sides, while a node
 * found on one side only is written out whole. Each output line goes through Line, which first
 * writes the group headings still waiting, so groups without differences leave no trace. The text
 * and the waiting headings belong to one CParameterDiff, which serves a single comparison.
 */
#include "ui/container/ReportParameterChanges.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text/Format.h"
#include "reports/framework/types/UDRParameterBuilder.h"

namespace {

CStr Indent(int level) { return CStr(std::u16string(static_cast<size_t>(2 * level), u' ')); }

class CParameterDiff {
 public:
  CStr text;

  // Nodes are paired by position, not by name: with three parameters before and two now, the third
  // is reported as removed. A changed value is reported under its present name.
  void Compare(const UDRParameterNode& before, const UDRParameterNode& now, int level) {
    const size_t params = std::max(before.parameters.size(), now.parameters.size());
    for (size_t i = 0; i < params; ++i) {
      const UDRParameterNode* b = i < before.parameters.size() ? &before.parameters[i] : nullptr;
      const UDRParameterNode* n = i < now.parameters.size() ? &now.parameters[i] : nullptr;
      if (b && n) {
        if (b->value != n->value) Line(level, FormatId(3664, n->name, b->value, n->value));
      } else if (b) {
        Removed(*b, level);
      } else {
        Added(*n, level);
      }
    }
    const size_t groups = std::max(before.groups.size(), now.groups.size());
    for (size_t i = 0; i < groups; ++i) {
      const UDRParameterNode* b = i < before.groups.size() ? &before.groups[i] : nullptr;
      const UDRParameterNode* n = i < now.groups.size() ? &now.groups[i] : nullptr;
      if (b && n) {
        // A heading waits until a difference below it is found; once written it is no longer pending.
        const bool named = !n->name.IsEmpty();
        if (named) m_pending.push_back({n->name, level});
        Compare(*b, *n, level + 1);
        // Line empties the whole list, outer headings included, so after a difference there may be
        // nothing left to pop.
        if (named && !m_pending.empty()) m_pending.pop_back();
      } else if (b) {
        Removed(*b, level);
      } else {
        Added(*n, level);
      }
    }
  }

 private:
  struct SHeading {
    CStr name;
    int level;
  };

  void Line(int level, const CStr& line) {
    for (const SHeading& heading : m_pending) text = text + Indent(heading.level) + heading.name + CStr(u"\r\n");
    m_pending.clear();
    text = text + Indent(level) + line + CStr(u"\r\n");
  }
  // A parameter or group only before (3666 with the lines 3668 below it) or only now (3665, 3667).
  void Removed(const UDRParameterNode& node, int level) { Whole(node, level, 3666, 3668); }
  void Added(const UDRParameterNode& node, int level) { Whole(node, level, 3665, 3667); }
  // Writes the node's name, then its values one level deeper. Values keeps that level while
  // descending, so parameters of nested groups appear in one flat list without their group names.
  void Whole(const UDRParameterNode& node, int level, uint32_t headId, uint32_t lineId) {
    Line(level, FormatId(headId, node.name));
    Values(node, level + 1, lineId);
  }
  void Values(const UDRParameterNode& node, int level, uint32_t lineId) {
    for (const UDRParameterNode& p : node.parameters) Line(level, FormatId(lineId, p.name, p.value));
    for (const UDRParameterNode& g : node.groups) Values(g, level, lineId);
  }

  std::vector<SHeading> m_pending;
};

}  // namespace

CStr DescribeReportParameterChanges(const UDRParameterNode& before, const UDRParameterNode& now) {
  CParameterDiff diff;
  diff.Compare(before, now, 0);
  return diff.text;
}
