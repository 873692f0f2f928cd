#pragma once
// Cutting a long text into the lines of a text printer's column.
#include <QString>
#include <QStringList>

namespace riziza::impressao {

// The text in lines of at most `largura` characters, each ending after the last blank among its first
// largura - 1 characters when the text goes on beyond it; a word longer than the line is cut at the
// width. The last line is padded with blanks to the width; an empty text gives one blank line, so the
// caller always has a last line to finish.
QStringList DobraTexto(const QString& texto, int largura);

}  // namespace riziza::impressao
