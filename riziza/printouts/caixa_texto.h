#pragma once
// The cash register's printouts on the workstation's plain text printer (the port of "CONFLPT.TXT") and
// the managerial-report texts of the fiscal printers: opening, reinforcement and bleed laid out in 39
// columns under the company header, the closing with its lines, divergence, count and cancelled coupons.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "riziza/printouts/caixa_posprinter.h"

namespace riziza::impressao {

// The text printer's settings the printouts read ("IMPFIS.TXT" and "IMPORC.TXT").
struct ImpressoraTextoCaixa {
  int espacoEntreCupons = 0;
  bool guilhotina = false;
  QString modeloPadrao;  // "BEMATECH" or "EPSON": how the paper is cut
};

// "label" + blanks + value, the value ending at column `largura` (no blanks when it does not fit).
QString LinhaValorCaixa(const QString& rotulo, const QString& valor, int largura);
// The divergence line: "DIVERGENCIA DE CAIXA (-) " for money missing, "(+) " for money over, with the
// absolute amount in "#0.00"; empty when there is none.
QString LinhaDivergenciaCaixa(vd::Currency divergencia, int largura, const QString& moeda = QStringLiteral("R$ "));
// The closing list's lines (divergence rows left out) with their amounts in "#0.00" ending at `largura`.
QStringList LinhasFechamentoCaixa(const DadosImpressaoCaixa& d, int largura);

// The printout's bytes for the text printer (Windows-1252).
QByteArray TextoCaixaPadrao(const Database& db, OperacaoCaixa op, const DadosImpressaoCaixa& d,
                            const ImpressoraTextoCaixa& impressora);

// The managerial report text of the opening on a Bematech printer (one call of its library).
QString RelatorioAberturaBematech(const DadosImpressaoCaixa& d);
// The closing's managerial report on a Bematech printer, one text per library call.
QStringList RelatorioFechamentoBematech(const Database& db, const DadosImpressaoCaixa& d);

// The fiscal printers whose cash managerial report is sent one line per library call.
enum class RelatorioLinhasCaixa { Epson, Daruma, Elgin };
// Their managerial report of an opening or a closing (44 columns on the Epson printer, 48 on the others), one
// line per library call; empty for the other operations.
QStringList RelatorioCaixaPorLinhas(const Database& db, OperacaoCaixa op, const DadosImpressaoCaixa& d,
                                    RelatorioLinhasCaixa modelo);
// The amount of a fiscal change fund or bleed as the libraries take it: "#0.00" ("1234,56"), or its digits alone
// in cents ("123456") for the Epson printer.
QString ValorSuprimentoSangria(vd::Currency valor, bool centavos = false);

// The texts of the Dataregis MFD and Termoprinter managerial report of an opening, reinforcement, bleed or
// closing, one per "ImprimeTexto" command; the driver's line breaks are the two characters "\n". Texts the
// driver cannot take (over 492 characters) are left out. Empty for a receipt.
QStringList TextosCaixaDLLG2(OperacaoCaixa op, const DadosImpressaoCaixa& d);

// The Sweda printout of an opening, reinforcement, bleed or closing in `colunas` columns (55 on an MFD printer,
// 40 otherwise): the commands after the X reading, each line as ".080" + line + "}", the blank line ".0893}"
// and the end ".08}" (the library's escape character left to the caller). Empty for a receipt.
QStringList ComandosCaixaSweda(OperacaoCaixa op, const DadosImpressaoCaixa& d, int colunas);

// One step of a printout on a fiscal printer that takes free lines one call at a time: a line, or the paper
// fed by a number of lines ("03").
struct PassoCaixa {
  enum class Tipo { Linha, Avanco } tipo;
  QString texto;
  bool operator==(const PassoCaixa&) const = default;
};

// The printers whose cash printout the screen lays out itself, line by line.
enum class LeiauteLivreCaixa { Urano, Dataregis, Digiarte };
// The printout of an opening, reinforcement, bleed or closing up to the operator's data (and, on the closing,
// the day's cancelled coupons): Urano 2EFC in 42 columns, Dataregis in 40, Digiarte in 42 (bleeds only); the
// report's end is the library's. Empty for what the model does not print.
std::vector<PassoCaixa> PassosCaixaLivres(OperacaoCaixa op, const DadosImpressaoCaixa& d, LeiauteLivreCaixa modelo);

}  // namespace riziza::impressao
