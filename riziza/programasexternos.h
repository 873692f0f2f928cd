#pragma once
// Outside programs the sale starts and waits for (the pharmacy programmes' own programs).
#include <QString>
#include <QStringList>

namespace riziza {

// The longest the sale waits for an outside program unless told otherwise: ten minutes.
constexpr int kEsperaProgramaMs = 10 * 60 * 1000;

struct ProgramaExecutado {
  bool iniciado = false;  // the program was started
  bool terminou = false;  // it ended within the wait (when not, it was ended at the wait's end)
  int codigo = -1;        // its exit code when it ended normally
};

// Starts `programa` and waits for its end. The path (a Windows path of a setting is mapped; a relative one is
// taken from the program folder) must name an executable file, otherwise nothing starts. The parameters go
// to the program one by one as they are, never through a shell, so no text of theirs becomes a command; the
// program runs in its own folder; the wait ends after `limiteMs` and a program still running then is ended.
ProgramaExecutado ExecutaProgramaEspera(const QString& programa, const QStringList& parametros,
                                        int limiteMs = kEsperaProgramaMs);

}  // namespace riziza
