#pragma once
// A secret key of the installation kept in a file beside the program: made once, readable by its owner only.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace vd {

class KeyFileError : public std::runtime_error {
 public:
  enum class Reason { Damaged, NotCreated };
  KeyFileError(Reason r, const std::string& what) : std::runtime_error(what), reason(r) {}
  Reason reason;
};

constexpr int kKeyFileSize = 32;

// The key in `file`. A missing file is made with a fresh random key when `create` is set (created exclusively
// with mode 0600 and flushed to disk before use; a process that lost the race to create it reads the winner's)
// and gives an empty array otherwise. A file of another size is damaged: replacing it would silently lose
// whatever was protected with the old key, so it is an error the caller reports.
QByteArray readKeyFile(const QString& file, bool create);

}  // namespace vd
