/*
 * Wraps one dlopen handle per object: load checks the path as text, then on disk, and only then
 * maps the library, after which resolve looks symbols up in it. The handle has a single owner, so
 * a move hands it over, and unload, the destructor or another load closes it. Addresses obtained
 * from resolve must not be used after that.
 */
#include "platform/core/plugin.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

namespace vd {

Plugin::~Plugin() {
  unload();
}

// The source's handle is cleared so that its destructor does not close the library this object now
// owns.
Plugin::Plugin(Plugin&& other) noexcept
    : handle_(other.handle_), error_(other.error_), errorText_(other.errorText_), path_(other.path_) {
  other.handle_ = nullptr;
}

Plugin& Plugin::operator=(Plugin&& other) noexcept {
  if (this != &other) {
    unload();
    handle_ = other.handle_;
    error_ = other.error_;
    errorText_ = other.errorText_;
    path_ = other.path_;
    other.handle_ = nullptr;
  }
  return *this;
}

bool Plugin::load(const QString& absolutePath) {
  unload();
  path_ = absolutePath;
  errorText_.clear();
  if (!isPathInside(absolutePath, QString())) {
    error_ = Error::NotAbsolute;
    errorText_ = QStringLiteral("not an absolute path: %1").arg(absolutePath);
    return false;
  }
  const QFileInfo fi(absolutePath);
  if (!fi.exists() || !fi.isFile()) {
    error_ = Error::NotFound;
    errorText_ = QStringLiteral("no such file: %1").arg(absolutePath);
    return false;
  }
  dlerror();
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
  // library's symbols from serving libraries loaded afterwards.
  handle_ = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = Error::LoadFailed;
    const char* e = dlerror();
    errorText_ = e ? QString::fromLocal8Bit(e) : QStringLiteral("cannot load %1").arg(absolutePath);
    return false;
  }
  error_ = Error::None;
  return true;
}

void* Plugin::resolve(const char* symbol) {
  if (!handle_) {
    error_ = Error::LoadFailed;
    return nullptr;
  }
  // Drops any older message, so that the one read after dlsym belongs to this lookup.
  dlerror();
  void* p = dlsym(handle_, symbol);
  const char* e = dlerror();
  if (!p || e) {
    error_ = Error::SymbolMissing;
    errorText_ = e ? QString::fromLocal8Bit(e) : QStringLiteral("symbol %1 not found").arg(QString::fromLatin1(symbol));
    return nullptr;
  }
  error_ = Error::None;
  return p;
}

void Plugin::unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

// The slash added to the root stops sibling names from matching: under "/opt/app", "/opt/app/a.so"
// passes, "/opt/app2/a.so" does not, and neither does the root itself.
bool isPathInside(const QString& path, const QString& root) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  for (const QString& p : parts)
    if (p == u"." || p == u"..") return false;
  if (root.isEmpty()) return true;
  QString r = QDir::cleanPath(root);
  if (!r.endsWith(u'/')) r += u'/';
  return QDir::cleanPath(path).startsWith(r);
}

}  // namespace vd
