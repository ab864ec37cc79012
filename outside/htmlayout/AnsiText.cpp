#include "outside/htmlayout/AnsiText.h"

#include <climits>

namespace htmlayout {

std::u16string MultiByteToU16(UINT codePage, std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<WCHAR*>(&out[0]), n);
  return out;
}

std::string U16ToMultiByte(UINT codePage, std::u16string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const auto* w = reinterpret_cast<const WCHAR*>(text.data());
  const int n = WideCharToMultiByte(codePage, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, w, static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace htmlayout
