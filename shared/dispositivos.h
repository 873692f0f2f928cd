#pragma once
// The workstation's device settings ("IMPFIS.TXT", "IMPORC.TXT" in the program folder) and the fiscal
// printer's state text.
#include <QString>

namespace funcoes {

// Reads both files into contexto().dispositivos (and Empresa, Caixa). A missing file is not an error.
// A number or flag that does not convert ends the reading at that line with ErroConversao; what was
// read before stays.
void LeIMPFIS();
// "AguardandoResposta", the state's name ("Livre", "Venda", ...) or "Falha ao ler".
QString EstadoECF();
void AtualizaMensagemECF();

}  // namespace funcoes
