// The simulated game's executable. Like the game's own image it occupies the game's address
// range (its .bss does), so the addresses the in-game DLLs patch belong to this process; the
// range cannot be allocated at run time because the process's heaps already live there.
// No C run-time: nothing of ours may land inside the range.
#include <windows.h>

#define GAME_SPACE_END 0x00D34000u
#define IMAGE_FIRST_SECTION_ADDRESS 0x00401000u

__attribute__((used)) static unsigned char game_space[GAME_SPACE_END - IMAGE_FIRST_SECTION_ADDRESS];

typedef int (*GameSimMain)(void* space_begin, void* space_end);

static void Fail(const char* text) {
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, NULL);
  ExitProcess(90);
}

void __cdecl start(void) {
  HMODULE sim = LoadLibraryA("gamesim.dll");
  if (sim == NULL) Fail("launcher: cannot load gamesim.dll\n");
  GameSimMain main = (GameSimMain)(void*)GetProcAddress(sim, "GameSimMain");
  if (main == NULL) Fail("launcher: gamesim.dll has no GameSimMain\n");
  ExitProcess((UINT)main(game_space, game_space + sizeof game_space));
}
