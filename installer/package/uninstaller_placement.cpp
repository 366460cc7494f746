#include "installer/package/uninstaller_placement.h"

#include "installer/package/action_manager.h"
#include "installer/platform/file_system.h"
#include "installer/util/path.h"

namespace quillon {

std::string UninstallerPathIn(std::string_view folder, std::string_view replaced_model,
                              std::string_view installer_file_name) {
  const std::string model = path::SafeFileNameComponent(replaced_model);
  std::string uninstaller = path::WithTrailingSeparator(folder) + kServiceFolder;
  uninstaller += model.empty() ? "Uninstall " : "Uninstall(" + model + ")";
  return uninstaller + std::string(installer_file_name);
}

Status PlaceUninstaller(TWMActionManager& m, std::string_view folder,
                        UninstallerPlacement* placement) {
  FileSystem& fs = *m.env().files;
  *placement = UninstallerPlacement{};
  ErrorCode error = err::kSuccess;
  if (m.AutoInstall) {
    const std::string service = path::WithTrailingSeparator(folder) + kServiceFolder;
    if (!fs.DirectoryExists(service)) {
      error = fs.CreateDirectory(service);
      // A file of that name is no folder to write into.
      if (error == err::kAlreadyExists) error = err::kFileExists;
      placement->made_service_folder = error == err::kSuccess;
    }
  }
  placement->path =
      UninstallerPathIn(folder, m.DescriptionStore().ReadString("RPM", "REPLASE_MODEL_NAME", ""),
                        path::FileName(m.rFileName()));
  placement->creating = !fs.FileExists(placement->path);
  m.SetUninstallerPath(placement->path);
  m.SetCreatingUninstaller(placement->creating);
  if (error == err::kSuccess) return Status::Ok();
  return Status::IOError("cannot create the folder " + path::WithTrailingSeparator(folder) +
                             kServiceFolder + ": " + DescribeError(error),
                         error);
}

}  // namespace quillon
