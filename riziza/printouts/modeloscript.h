#pragma once
// The order printed by a script the installation keeps in "RelatorioCupom" (print model
// "CupomFastScript", Firebird only). A script sees the order's data as read-only tables (the names the
// report templates use: "FX_PEDIVE", "FX_PEDIVEI", "FX_CLIENTE", ...), the values "CaminhoBanco",
// "VGUsuario", "VGSenha" (always empty: a script is never given the database password), "VGEmpresa",
// "VGPedido", "VGTroco", and the functions:
//   Imprime(texto), ImprimeLinha([texto])        text for the printer (a line ends with CR LF)
//   Registros(tabela)                             the number of rows of a table
//   Campo(tabela, coluna [, linha])               a value of row `linha` (1 = the first, the default)
//   TrocaCaracterEspecial(texto, limpaSimbolos)   accents (and symbols) removed
// "ClassDB.pas" of the program folder is loaded before the script as its shared declarations. What a
// script prints is sent to the workstation's text printer only when the whole script ran: a script that
// does not compile or stops on a fault prints nothing and names the file and line.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "riziza/db.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

// How many files of a folder match "*." + extension (folders are never counted).
int ContaArquivosPasta(const QString& pasta, const QString& extensao);
// The script files ("*.pas") of a folder, by name.
QStringList ListaModelosScript(const QString& pasta);

struct ContextoScript {
  const Database* db = nullptr;
  QString empresa, pedido;
  double troco = 0;
  QString pastaScripts;   // "RelatorioCupom" of the database folder
  QString pastaPrograma;  // where "ClassDB.pas" and "dbxconnections.ini" are
};

// A script that cannot be used: the operator's message (file, line and fault).
struct FalhaScript {
  QString mensagem;
};

// Compiles and runs one script over the order; answers what it printed, as the printer's bytes.
// Throws FalhaScript.
QByteArray ExecutaScript(const ContextoScript& ctx, const QString& nome);

// The print model's entry point: finds the script (the operator picks one when there are several) and
// prints it. Each refusal is a notice and ends the print step silently.
void ImprimePedidoScript(TFVendaRiziza& venda, const QString& pedido);
// Runs the named script of the folder over the order and prints it; does nothing for an empty name.
void ExecutaScriptPedido(TFVendaRiziza& venda, const QString& pedido, const QString& nome);

}  // namespace impressao
}  // namespace riziza
