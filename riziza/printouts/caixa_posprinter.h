#pragma once
// The cash register's printouts on the receipt printer of an NFC-e or CF-e SAT workstation: opening,
// receipt, bleed, reinforcement and closing, each a list of tagged lines under the company header, and
// the one path that prints such a list (printer settings from "ParamNFCe.ini" or "ParamSAT.ini"). A SAT
// workstation that prints its documents on a page printer gets the managerial report template instead.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "nfe/document/danfe/posprinter.h"
#include "platform/core/currency.h"
#include "riziza/db.h"

namespace riziza::impressao {

enum class OperacaoCaixa { Abertura, Recebimento, Sangria, Reforco, Fechamento };

// The title a printout of the operation carries ("ABERTURA DE CAIXA", "RECEBIMENTO", ...).
QString TituloOperacaoCaixa(OperacaoCaixa op);

// One line of the closing list as the closing calculation gives it.
struct LinhaFechamentoImpressa {
  QString descricao;
  vd::Currency valor;
};

// What a cash printout shows.
struct DadosImpressaoCaixa {
  QString empresa;
  QString caixa;  // the register code: point-of-sale digit and two-digit register number
  QString funcionario, nomeFuncionario;
  QString nota;      // bleed and reinforcement
  QString cobranca;  // the payment form of a bleed or reinforcement
  vd::Currency valor;
  QDate dataTrabalho;  // the working date of the sale screen
  QDateTime agora;
  // The closing's own values.
  vd::Currency divergencia;  // computed minus counted: above zero money is missing
  QString valorOperacao;     // the counted amount as the screen shows it
  QDate dataLivro;           // the cash-book day closed
  QDate dataVendas;          // the day of the sales summarised
  bool firebird = true;      // the payment-form summary of the cash book is read on Firebird only
  std::vector<LinhaFechamentoImpressa> linhas;

  QString pdv() const { return caixa.left(1); }
  QString numeroCaixa() const { return caixa.mid(1, 2); }
};

// The five lines of the company header (name, address, postal code and city, phones, double rule);
// empty values for a company that is not there.
QStringList CabecalhoEmpresa(const Database& db, const QString& empresa);

// The label and the value spread over 64 columns, the value ending at the right edge.
QString LinhaDuasColunas(const QString& rotulo, const QString& valor);

// The tagged lines of a printout (header included). The closing reads the cash book's net amount per
// payment form and, with general parameter 4.18.189 "Sim", the day's order payments per payment form
// of the whole register code; then the day's cancelled coupons of the register.
QStringList LinhasImpressaoCaixa(const Database& db, OperacaoCaixa op, const DadosImpressaoCaixa& d);

// The cash book's net amount per payment form of the closed day, in the order of the forms: credits less debits,
// informative rows added when `comInformativos` (else they count for nothing); rows without a form are not
// counted.
std::vector<std::pair<QString, vd::Currency>> LivroPorCobranca(const Database& db, const DadosImpressaoCaixa& d,
                                                               bool comInformativos = false);

// The day's order payments per payment form as the closing printouts show them: heading, one row per
// form (name cut or filled to 12, orders in 7, amount in 12), and the total row after `separador`.
QStringList ResumoCobrancasPedidos(const Database& db, const QString& empresa, const QString& caixa, const QDate& data,
                                   const QString& separador);

// The workstation's receipt-printer settings.
struct ConfiguracaoPosPrinter {
  bool usaPosPrinter = true;  // false: the managerial report template instead
  vd::nfe::TPosPrinterModelo modelo = vd::nfe::ppElgin;
  QString porta;  // empty: nothing is printed
  int linhasEntreCupons = 10;
  QString impressoraA4;  // the page printer of a SAT workstation
};
// `modoSat`: the workstation issues CF-e SAT ("ParamSAT.ini"), else NFC-e ("ParamNFCe.ini" [NFCe]); both
// files in the program's folder.
ConfiguracaoPosPrinter LeConfiguracaoPosPrinter(bool modoSat);

// Appends the block to the printer's buffer (reset, logo, left alignment, the lines, the cut or the feed
// between coupons) and prints it.
void ImprimirBlocoTexto(vd::nfe::TOrbePosPrinter& impressora, const QStringList& linhas, int copias, bool corte,
                        bool logo);
// Prints the lines once on the configured receipt printer; an empty port prints nothing. Printer failures
// reach the caller as vd::nfe::EPosPrinter.
void ImprimeTextoPosPrinter(const QStringList& linhas, const ConfiguracaoPosPrinter& cfg);

// The variables of the managerial cash report template. Every printout passes its own amount as
// "VDVALOR"; the closing passes the counted amount there and its divergence as "VDDIVERGENCIA" (0 on
// the other printouts).
QHash<QString, QVariant> VariaveisRelatorioGerencial(OperacaoCaixa op, const DadosImpressaoCaixa& d);
// The template of the managerial cash report in the installation's report folder.
QString ModeloRelatorioGerencial();
// Shows the managerial report in its preview; a missing template is a notice and prints nothing.
void ImprimeRelatorioGerencial(OperacaoCaixa op, const DadosImpressaoCaixa& d);

// The printout of the operation on an NFC-e (`modoSat` false) or SAT workstation.
void ImprimeCaixaPosPrinter(const Database& db, bool modoSat, OperacaoCaixa op, const DadosImpressaoCaixa& d);

}  // namespace riziza::impressao
