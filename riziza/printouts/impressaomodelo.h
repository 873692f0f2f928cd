#pragma once
// riziza's prints through report templates: finding the template ("Relatorios" of the installation
// folder, then the templates shipped beside the program), preparing it over the order's report data,
// and showing it in the preview, writing a PDF or printing it on a CUPS queue. The order with delivery
// address ("PedidoVelmo.fr3"), the "Razão" order print ("PedidoRazao.fr3") and the pet-shop statement
// ("Rel_PetShop.fr3").
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/report/model.h"
#include "riziza/printouts/auxrazao.h"

namespace riziza::impressao {

struct SaidaRelatorio {
  enum class Modo { Visualizar, Pdf, Impressora } modo = Modo::Visualizar;
  // Pdf: the file written (each print of one call gets its own file: "x.pdf", "x-2.pdf", ...);
  // Impressora: the CUPS queue (empty: the default printer).
  QString destino;
};

struct ContextoImpressao {
  Database* db = nullptr;
  QString empresa;
  QString usuario;
  QString pastaPrograma;  // the installation folder, whose "Relatorios" holds the installation's templates
  SaidaRelatorio saida;
  // The audit row of the sale (pedido, cliente, texto); the sale form passes its own.
  std::function<void(const QString&, const QString&, const QString&)> registraLog;
  QString hoje;  // today's date as the audit texts show it (dd/MM/yyyy)
};

// The folders searched for a template, in order: the installation's "Relatorios", then the shipped one.
QStringList PastasModelos(const QString& pastaPrograma);

// A shipped template by its file name, found in the folders above (the program's installation folder); the
// bare name when no folder holds it, so that loading it reports the missing file.
QString CaminhoModelo(const QString& nome);

// Outputs a prepared report as the context says (preview, PDF file, printer); a failed output is a notice
// and answers false.
bool SaidaPreparada(const ContextoImpressao& ctx, vd::report::PreparedReport relatorio);

// The audit row of an order print: "Impressão de Pedido <model> <order> Cliente <customer> ocorrida em <date>".
void RegistraImpressaoPedido(const ContextoImpressao& ctx, const DadosRelatorio& dados, const QString& modelo);

// Loads, prepares and outputs one template; `ajusta` may change the loaded template before it is
// prepared. A missing or damaged template, or a failed output, is a notice to the operator; answers
// whether the print was done. An order (`pedido`) output without the preview is then exported as its PDF
// when the installation has the "PedidoVendaPDF" folder; a failed export is a notice, the print stands.
bool ExecutaModelo(const ContextoImpressao& ctx, const QString& caminho, DadosRelatorio& dados,
                   const std::function<void(vd::report::Template&, const vd::report::ReportContext&)>& ajusta = {},
                   bool pedido = false);

// "Razão": the order from its work rows, then, when the order has deposit items, a second print of them.
// Needs general parameter 4.18.244 to be "FAST".
void ImprimePedidoRazao(const ContextoImpressao& ctx, const QString& pedido, const OpcoesAuxRazao& opcoes);

// The order template with the delivery address (the chooser's address and observation): the
// observation, when not blank, goes into the order's note; the page is 148.5 mm high for fewer than 15
// item rows (two copies joined on one sheet), else 297 mm.
void ImprimePedidoEndereco(const ContextoImpressao& ctx, const QString& caminhoModelo, const QString& pedido,
                           const QString& endereco, const QString& observacao, const OpcoesAuxRazao& opcoes);

// The pet-shop statement of an order (Firebird): items with products, discount, the observation typed
// for the print, in `copias` copies.
void ImprimePedidoPetShop(const ContextoImpressao& ctx, const QString& pedido, int copias, const QString& observacao);

// The template files (".fr3") of a folder by name; sub-folders are never models.
QStringList ListaModelosFr3(const QString& pasta);

// A report model of the booklet folder (or of the promissory-note folder) over the order's data; the
// audit row names the file.
void ImprimeModeloFast(const ContextoImpressao& ctx, const QString& pasta, const QString& arquivo,
                       const QString& pedido);

}  // namespace riziza::impressao
