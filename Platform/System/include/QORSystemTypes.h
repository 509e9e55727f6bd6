// Basic types of the system library: integer widths, result codes and interface identifiers.
#pragma once

#include <cstdint>
#include <cstring>

using QORLONG32 = std::int32_t;
using QORULONG32 = std::uint32_t;
using QORINT64 = std::int64_t;
using QORBoolean = unsigned char;

/// Result of every interface operation. Negative values are failures.
using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

/// True for every failure code (negative), false for S_OK, S_FALSE and other success codes.
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

/// 128-bit identifier of an interface or class, compared by value.
struct _GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];

  bool operator==(const _GUID& other) const {
    return std::memcmp(this, &other, sizeof(_GUID)) == 0;
  }
  bool operator!=(const _GUID& other) const { return !(*this == other); }
  bool operator<(const _GUID& other) const { return std::memcmp(this, &other, sizeof(_GUID)) < 0; }
};

using IID = _GUID;
using CLSID = _GUID;

/// The all-zero identifier, used where none is set.
constexpr _GUID QORNullGuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
