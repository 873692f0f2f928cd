#pragma once
// The commands an installation script runs without a person at the screen.
#include <QString>
#include <functional>

namespace vd::util {

using LineSink = std::function<void(const QString&)>;

// Writes the connection files of the folder for the embedded default, the "Admin" alias, and creates the
// database when it is missing. Answers the exit code (0 on success).
int configureEmbeddedCommand(const QString& folder, const LineSink& out, const LineSink& err);

// The table update of the "Atualizar" button, every question answered Yes, progress and messages as lines.
// Answers 0 only when the update ran through.
int updateCommand(const QString& folder, const LineSink& out, const LineSink& err);

}  // namespace vd::util
