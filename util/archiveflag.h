// The archive flag of a file ("changed since it was last archived"), which Linux file systems do not keep:
// a file counts as archived while an extended attribute records the modification time it had when it was
// archived; any later change sets the flag again. Where the file system keeps no extended attributes the
// flag stays set, so an incremental backup takes the file rather than leave it out.
#pragma once

#include <QString>

namespace vd::util {

bool archiveFlagSet(const QString& path);
// False when the file system would not keep the mark.
bool clearArchiveFlag(const QString& path);

}  // namespace vd::util
