/*
 * Turns the text of a fluid file into a FluidEquation, or into one message saying what stopped it.
 * ReadFluidFile loads a bounded amount of text and hands it to ParseFluidFile, which runs a Parser
 * over it: formula line first, then one statement after another, and a final check that fills
 * defaults. A failing step stores its message in error_ and returns false, which travels up to
 * Run. ReadFluidFormula works apart from the Parser and scans a file only for its formula.
 */
#include "platform/fluid/FluidFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::fluid {

namespace {

constexpr std::string_view kFormulaMark = "!chemical formula";

// Dropping "\r" lets files with Windows line ends parse alike. A string of blanks gives an empty
// view.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The words are views into s, so they last only as long as its text. Runs of blanks give no empty
// words.
std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word must be used up, so "1.5x" fails, and so does "+1.5", as from_chars takes no plus
// sign. It does accept "inf" and "nan", which the finite check turns away.
bool ToNumber(std::string_view word, double& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Good for one run: pos_ only moves forward and error_ is not cleared. It holds a view and a
// reference, so the text and the equation must outlive it.
class Parser {
 public:
  Parser(std::string_view text, FluidEquation& equation) : text_(text), eq_(equation) {}

  bool Run(std::string& error) {
    if (text_.size() > kMaxFluidFileSize) return Fail(error, "the file is larger than 256 KiB");
    if (!ReadFormula()) return Fail(error, error_);
    std::string_view line;
    while (NextLine(line)) {
      if (!Statement(line)) return Fail(error, error_);
    }
    // NextLine answers false both at the end of the text and on an overlong line; only error_
    // tells them apart.
    if (!error_.empty()) return Fail(error, error_);
    if (!Complete()) return Fail(error, error_);
    return true;
  }

 private:
  bool Fail(std::string& error, const std::string& message) {
    error = message;
    return false;
  }
  // Returns false so that a check can report and leave in one statement. The line prefix is
  // dropped while lineNumber_ is 0.
  bool Error(const std::string& message) {
    error_ = (lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " : std::string()) + message;
    return false;
  }

  // The next line that is neither blank nor a comment.
  bool NextLine(std::string_view& line) {
    while (pos_ < text_.size()) {
      auto end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view raw = text_.substr(pos_, end - pos_);
      // Without a final newline this lands one past the size: for "ab", end is 2 and pos_ becomes
      // 3, which the loop condition still treats as the end.
      pos_ = end + 1;
      ++lineNumber_;
      // Measured before trimming and before comments are skipped, so blanks, a "\r" and comment
      // lines count towards the limit too.
      if (raw.size() > kMaxFluidLineLength) return Error("the line is longer than 999 characters");
      raw = Trim(raw);
      if (raw.empty() || raw.front() == '#') continue;
      line = raw;
      return true;
    }
    return false;
  }

  bool ReadFormula() {
    std::string_view line;
    if (!NextLine(line)) return error_.empty() ? Error("no \"!chemical formula\" line") : false;
    const auto at = line.find(kFormulaMark);
    // The line comes trimmed, so a mark at any position above 0 has a non-empty formula before it.
    if (at == std::string_view::npos || at == 0) return Error("the first line is not \"<formula> !chemical formula\"");
    const std::string_view formula = Trim(line.substr(0, at));
    if (formula.size() > 32) return Error("the formula is longer than 32 characters");
    eq_.formula = std::string(formula);
    return true;
  }

  // Refuses too few words but ignores surplus ones; a caller that needs an exact count checks it
  // itself. values must have room for count numbers.
  bool Numbers(const std::vector<std::string_view>& words, size_t from, size_t count, double* values) {
    if (words.size() < from + count) return Error("expected " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
      if (!ToNumber(words[from + i], values[i]))
        return Error("\"" + std::string(words[from + i]) + "\" is not a number");
    }
    return true;
  }

  // The count of a block's lines, at most kMaxFluidTerms.
  bool Count(std::string_view word, size_t& count) {
    // Parsing into an unsigned type makes "-3" fail here as not a count, rather than wrap to a
    // huge number.
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, count);
    if (ec != std::errc() || ptr != end) return Error("\"" + std::string(word) + "\" is not a count");
    if (count == 0 || count > kMaxFluidTerms) return Error("a block holds 1 to 64 terms");
    return true;
  }

  // Reads the count lines after the block's heading, each with exactly N numbers; blank and
  // comment lines between them are skipped and not counted. fill turns the numbers into a Term and
  // reports its own error when a value is out of range.
  template <typename Term, size_t N, typename Fill>
  bool Block(size_t count, Fill fill, std::vector<Term>& terms) {
    // A count is at least 1, so a block read earlier has left terms behind and a second one shows
    // here.
    if (!terms.empty()) return Error("the block is given twice");
    for (size_t i = 0; i < count; ++i) {
      std::string_view line;
      if (!NextLine(line)) return error_.empty() ? Error("the file ends inside a block") : false;
      const auto words = Split(line);
      double v[N];
      if (!Numbers(words, 0, N, v)) return false;
      if (words.size() != N) return Error("expected " + std::to_string(N) + " numbers");
      Term term;
      if (!fill(v, term)) return false;
      terms.push_back(term);
    }
    return true;
  }

  // The line comes from NextLine, trimmed and not blank, so there is a first word and it starts at
  // position 0. Block entries go on to consume the lines that follow.
  bool Statement(std::string_view line) {
    const auto words = Split(line);
    const std::string_view key = words.front();
    if (key == "name" || key == "source") {
      std::string& target = key == "name" ? eq_.name : eq_.source;
      if (!target.empty()) return Error("\"" + std::string(key) + "\" is given twice");
      // Taken from the line rather than from the words, so blanks inside the text are kept.
      target = std::string(Trim(line.substr(key.size())));
      if (target.empty()) return Error("\"" + std::string(key) + "\" has no text");
      return true;
    }
    if (double* constant = Constant(key)) {
      // 0 stands for not given yet. That works because the check below admits only values above 0.
      if (*constant != 0) return Error("\"" + std::string(key) + "\" is given twice");
      if (!Numbers(words, 1, 1, constant)) return false;
      if (!(*constant > 0)) return Error("\"" + std::string(key) + "\" must be above 0");
      return true;
    }
    size_t count = 0;
    if (key == "power") {
      if (!BlockCount(words, count)) return false;
      return Block<PowerTerm, 4>(
          count,
          [this](const double* v, PowerTerm& t) {
            // Checked while still a double, because converting a value outside int's range is
            // undefined. Thus 2 passes, while 2.5 and 9 are refused.
            if (!(v[3] >= 0 && v[3] <= 8 && v[3] == std::floor(v[3]))) {
              return Error("the exponent l is a whole number from 0 to 8");
            }
            t = {v[0], v[1], v[2], static_cast<int>(v[3])};
            return Exponents(t.d, t.t);
          },
          eq_.power);
    }
    if (key == "gaussian") {
      if (!BlockCount(words, count)) return false;
      return Block<GaussianTerm, 7>(
          count,
          [this](const double* v, GaussianTerm& t) {
            // The columns follow the member order of GaussianTerm: n, t, d, eta, beta, gamma,
            // epsilon. Reordering the struct would silently swap coefficients.
            t = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
            if (t.eta < 0 || t.beta < 0) return Error("eta and beta must not be negative");
            return Exponents(t.d, t.t);
          },
          eq_.gaussian);
    }
    if (key == "non-analytic") {
      if (!BlockCount(words, count)) return false;
      return Block<NonAnalyticTerm, 8>(
          count,
          [this](const double* v, NonAnalyticTerm& t) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
            // beta is a divisor in the evaluation and b the power of a base that can come close to
            // 0, so neither may be 0. The negated form also refuses a NaN.
            if (!(t.a >= 1 && t.b > 0 && t.beta > 0 && t.beta < 1 && t.deltaScale >= 0 && t.densityDecay >= 0 &&
                  t.temperatureDecay >= 0)) {
              return Error("a >= 1, b > 0, 0 < beta < 1 and B, C, D >= 0");
            }
            return true;
          },
          eq_.nonAnalytic);
    }
    if (key == "sublimation") {
      double pt = 0;
      // A wrong word count leaves error_ empty and gets the format message; a bad number or count
      // has already set its own.
      if (words.size() != 3 || !Numbers(words, 1, 1, &pt) || !Count(words[2], count)) {
        return error_.empty() ? Error("expected \"sublimation <triple-point pressure> <count>\"") : false;
      }
      if (!(pt > 0)) return Error("the sublimation pressure must be above 0");
      eq_.sublimationPressure = pt;
      return Block<SublimationTerm, 2>(
          count,
          [this](const double* v, SublimationTerm& t) {
            t = {v[0], v[1]};
            return t.e >= 0 ? true : Error("a sublimation exponent must not be negative");
          },
          eq_.sublimation);
    }
    return Error("unknown entry \"" + std::string(key) + "\"");
  }

  // "<block> <count>".
  bool BlockCount(const std::vector<std::string_view>& words, size_t& count) {
    if (words.size() != 2) return Error("expected \"" + std::string(words.front()) + " <count>\"");
    return Count(words[1], count);
  }

  bool Exponents(double d, double t) {
    if (d < 1 || d > 20 || t < -10 || t > 50) return Error("d must be from 1 to 20 and t from -10 to 50");
    return true;
  }

  // Maps a key to its field in eq_, or null when the key is no constant, which lets Statement go
  // on to the blocks. A constant that must be present also needs an entry in Complete.
  double* Constant(std::string_view key) {
    if (key == "molar-mass") return &eq_.molarMass;
    if (key == "gas-constant") return &eq_.gasConstant;
    if (key == "critical-temperature") return &eq_.criticalTemperature;
    if (key == "critical-pressure") return &eq_.criticalPressure;
    if (key == "critical-density") return &eq_.criticalDensity;
    if (key == "reducing-temperature") return &eq_.reducingTemperature;
    if (key == "reducing-density") return &eq_.reducingDensity;
    if (key == "triple-temperature") return &eq_.tripleTemperature;
    if (key == "triple-pressure") return &eq_.triplePressure;
    if (key == "lowest-temperature") return &eq_.lowestTemperature;
    return nullptr;
  }

  bool Complete() {
    // What is missing belongs to no line, so the messages from here on carry no line number.
    lineNumber_ = 0;
    const std::pair<double, const char*> required[] = {{eq_.molarMass, "molar-mass"},
                                                       {eq_.gasConstant, "gas-constant"},
                                                       {eq_.criticalTemperature, "critical-temperature"},
                                                       {eq_.criticalPressure, "critical-pressure"},
                                                       {eq_.criticalDensity, "critical-density"},
                                                       {eq_.tripleTemperature, "triple-temperature"},
                                                       {eq_.triplePressure, "triple-pressure"}};
    for (const auto& [value, key] : required) {
      if (value == 0) return Error(std::string("\"") + key + "\" is missing");
    }
    if (eq_.power.empty()) return Error("the \"power\" block is missing");
    // The reducing point is optional and falls back to the critical point, so it is above 0 once
    // parsing succeeds. lowestTemperature may stay 0.
    if (eq_.reducingTemperature == 0) eq_.reducingTemperature = eq_.criticalTemperature;
    if (eq_.reducingDensity == 0) eq_.reducingDensity = eq_.criticalDensity;
    if (!(eq_.tripleTemperature < eq_.criticalTemperature) || !(eq_.triplePressure < eq_.criticalPressure)) {
      return Error("the triple point must lie below the critical point");
    }
    return true;
  }

  std::string_view text_;
  FluidEquation& eq_;
  size_t pos_ = 0;
  int lineNumber_ = 0;
  std::string error_;
};

}  // namespace

bool ParseFluidFile(std::string_view text, FluidEquation& equation, std::string& error) {
  equation = FluidEquation();
  if (Parser(text, equation).Run(error)) return true;
  // A failed run may have filled some fields; the caller gets an empty equation instead of half of
  // one.
  equation = FluidEquation();
  return false;
}

bool ReadFluidFile(const std::string& path, FluidEquation& equation, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // One byte more than allowed, so that an oversized file shows: 300 KiB yields 262145 characters,
  // above the 262144 that Run accepts.
  std::string text(kMaxFluidFileSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  // A file shorter than the buffer sets the end and fail flags in normal use, so only the bad flag
  // counts as a read error.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return ParseFluidFile(text, equation, error);
}

// Unlike the Parser it looks at comment lines too, and it does not check the formula's length.
std::optional<std::string> ReadFluidFormula(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string line;
  for (;;) {
    line.clear();
    bool cut = false;
    char c = 0;
    while (in.get(c) && c != '\n') {
      // Reached only when a further character follows the 999th, so a line of exactly 999
      // characters is not cut.
      if (line.size() == kMaxFluidLineLength) {
        cut = true;
        break;
      }
      line.push_back(c);
    }
    // Nothing was read and the stream has ended. An empty line inside the file leaves the stream
    // good and the search goes on.
    if (line.empty() && !in && !cut) return {};
    const auto at = line.find(kFormulaMark);
    if (at != std::string::npos && at > 0) return std::string(Trim(std::string_view(line).substr(0, at)));
    if (cut || !in) return {};
  }
}

}  // namespace platform::fluid
