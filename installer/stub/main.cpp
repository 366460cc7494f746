#include <windows.h>

#include <cstdint>
#include <cstring>

// The installer application comes later; for now the stub only tells a package apart from none.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HRSRC resource = FindResourceW(instance, L"FILE", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr || SizeofResource(instance, resource) < 4) return 1;
  HGLOBAL loaded = LoadResource(instance, resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return 1;
  std::uint32_t data_offset = 0;
  std::memcpy(&data_offset, bytes, sizeof data_offset);
  if (data_offset == 0) return 0;
  MessageBoxW(nullptr, L"This installer is being built", L"Quillon", MB_OK | MB_ICONINFORMATION);
  return 0;
}
