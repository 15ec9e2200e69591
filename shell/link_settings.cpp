/*
 * Reads link settings line by line and checks each address before it is accepted. Lines are
 * trimmed, split and matched to a field of a working copy, which replaces the caller's settings
 * only after the last line passes.
 */
#include "shell/link_settings.h"

namespace ft {

namespace {

// Dropping the carriage return lets files with Windows line endings read the same. Text that is
// all blanks gives an empty view.
std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string* SettingNamed(std::string_view name, LinkSettings& s) {
  if (name == "storePage") return &s.storePage;
  if (name == "otherGamePage") return &s.otherGamePage;
  if (name == "privacyPolicy") return &s.privacyPolicy;
  if (name == "developerPage") return &s.developerPage;
  return nullptr;
}

// An address is handed to the system as it is, so it must be one word of
// printable characters.
bool IsAddress(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and be
    // refused as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  auto startsWith = [address](std::string_view scheme) {
    // Equal length is refused too, so a bare scheme does not pass.
    if (address.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      const char c = address[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != scheme[i]) return false;
    }
    return true;
  };
  return (startsWith("https://") || startsWith("http://")) && IsAddress(address);
}

bool ReadLinkSettings(std::string_view text, LinkSettings& settings, std::string& error) {
  LinkSettings read = settings;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so error messages give the line's true
    // place in the text.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = std::to_string(lineNumber) + ": ";
    // Only the first equals sign splits the line, so an address ending in "?id=1" keeps its own.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      error = where + "expected `name = address`";
      return false;
    }
    std::string_view name = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    // Points into the working copy, so if a name appears twice the later line wins.
    std::string* target = SettingNamed(name, read);
    if (target == nullptr) {
      error = where + "unknown setting '" + std::string(name) +
              "' (known: storePage, otherGamePage, privacyPolicy, developerPage)";
      return false;
    }
    // Tested before the scheme so that an empty or spaced value gets the more exact message.
    if (!IsAddress(value)) {
      error = where + "the address of " + std::string(name) + " must be one word with no spaces";
      return false;
    }
    if (!IsWebAddress(value)) {
      error = where + "the address of " + std::string(name) + " must start with http:// or https://";
      return false;
    }
    *target = std::string(value);
  }
  settings = read;
  return true;
}

}  // namespace ft
