#pragma once
// Plug-in libraries loaded by absolute path only, so the library search path can never pick a stranger.
#include <QString>

namespace vd {

class Plugin {
 public:
  enum class Error { None, NotAbsolute, NotFound, LoadFailed, SymbolMissing };

  Plugin() = default;
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  Plugin(Plugin&& other) noexcept;
  Plugin& operator=(Plugin&& other) noexcept;

  // Loads the library at the absolute path (symbolic links are followed to the real file). A relative
  // path or one with "." or ".." components is refused without touching the file system.
  bool load(const QString& absolutePath);
  bool isLoaded() const { return handle_ != nullptr; }
  // The address of an exported symbol, or nullptr (error() then says SymbolMissing).
  void* resolve(const char* symbol);
  template <typename Fn>
  Fn resolveAs(const char* symbol) {
    return reinterpret_cast<Fn>(resolve(symbol));
  }
  void unload();

  Error error() const { return error_; }
  // The loader's own words for the last failure (never shown to a cashier as is).
  QString errorText() const { return errorText_; }
  QString path() const { return path_; }

 private:
  void* handle_ = nullptr;
  Error error_ = Error::None;
  QString errorText_;
  QString path_;
};

// True when `path` is absolute, normalised (no "." / ".." parts) and, when `root` is given, lies under it.
bool isPathInside(const QString& path, const QString& root);

}  // namespace vd
