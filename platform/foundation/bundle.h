#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::platform {

// A folder of resources: the application's own (the resources folder) or a ".bundle" folder
// inside it. Resources are found by name and type, as "<name>.<type>" at the bundle's top. The
// rendered art counts as part of the resources folder: a bundle there also finds the files of
// the same place under artDirectory(), after its own.
class NSBundle {
 public:
  // The resources folder as it is now ($ZELVO_RESOURCES may move it).
  static std::shared_ptr<NSBundle> mainBundle();
  // nullptr when the path is not a folder.
  static std::shared_ptr<NSBundle> bundleWithPath(const std::filesystem::path& path);

  explicit NSBundle(std::filesystem::path path);

  const std::filesystem::path& bundlePath() const { return path_; }
  // A file or a folder (a bundle inside the bundle). An empty type takes the name as the whole
  // file name. Nothing when it does not exist or the name reaches outside the bundle.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type) const;
  // The same in a folder of the bundle ("" is its top). A folder that is absolute or holds a
  // ".." part finds nothing, so no name reaches outside the bundle.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                       const std::filesystem::path& directory) const;

 private:
  std::filesystem::path path_;
  // The same place in the rendered art, when the bundle lies in the resources folder.
  std::optional<std::filesystem::path> art_;
};

}  // namespace zelvo::platform
