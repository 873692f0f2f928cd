#pragma once
// The workstation's device settings ("IMPFIS.TXT", "IMPORC.TXT" in the program folder) and the fiscal
// printer's state text.
#include <QString>

namespace funcoes {

// Reads both files into contexto().dispositivos (and Empresa, Caixa). A missing file is not an error.
// A number or flag that does not convert ends the reading at that line with ErroConversao; what was
// read before stays.
void LeIMPFIS();
// The Funcional Card client's folder, where its sale files are left: the 54th line of "IMPFIS.TXT" ("Caminho
// Vuvovevu=") from its 18th column, trimmed; empty when the file or the line is missing.
QString PastaFuncionalCard();
// "AguardandoResposta", the state's name ("Livre", "Venda", ...) or "Falha ao ler".
QString EstadoECF();
void AtualizaMensagemECF();

}  // namespace funcoes
