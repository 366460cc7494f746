// The package loader: the framing validator, the data blocks and a whole run of the actions in
// a fake machine, as an installer or as an uninstaller (its V1 block says which).
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "installer/app/package_components.h"
#include "installer/package/package_inspector.h"
#include "installer/platform/fake/fake_env.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string installer = fuzz::InstallerAround(data, size);
  FakeEnv fake;
  fake.files.MakeDirectories("C:\\Games\\GTA\\Halvorn");
  fake.files.MakeDirectories("C:\\Downloads");
  fake.files.WriteWholeFile("C:\\Games\\GTA\\gta_sa.exe", "MZ");
  fake.files.WriteWholeFile("C:\\Games\\GTA\\data\\a.txt", "a=1\r\nb=2\r\nINFERNUS 1 2\r\n");
  fake.files.WriteWholeFile("C:\\Downloads\\mod.exe", installer);
  // Nothing the package says may fill the memory of the fake disk.
  fake.files.SetCapacity(64u << 20);

  std::unique_ptr<File> file;
  if (fake.files.Open("C:\\Downloads\\mod.exe", OpenMode::kRead, &file) == err::kSuccess) {
    PackageSummary summary;
    InspectPackage(*file, &summary);
  }
  PackageComponents components(fake.env());
  TWMActionManager& m = components.manager();
  m.SetSilent(true);
  m.wFileName("C:\\Downloads\\mod.exe");
  if (!m.LoadData()) return 0;
  m.wGamePath("C:\\Games\\GTA\\");
  m.SetUninstallerPath("C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe");
  m.SetCreatingUninstaller(m.Installator);
  m.Start();
  return 0;
}
