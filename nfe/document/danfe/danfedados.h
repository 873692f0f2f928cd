#pragma once
// The datasets a DANFE template reads, filled from one NF-e / NFC-e document: Identificacao,
// Emitente, Destinatario, DadosProdutos, CalculoImposto, Transportador, Veiculo, Volumes, ISSQN,
// Fatura, LocalRetirada, LocalEntrega, InformacoesAdicionais, Pagamento, Parametros, Duplicatas,
// DadosProdutosDetalhes (the lines of each item's additional text, keyed by the item's nItem), and
// the variables QRCODE (the NFC-e's consultation URL) and PAGAMENTOS (the payment lines as one text).
// Field names are the templates' contract.
#include <memory>

#include "nfe/document/danfe/danfeclass.h"
#include "platform/report/prepare.h"

namespace vd::nfe {

// The report-side settings copied from the printer at each preparation.
struct TDANFEOpcoesRelatorio {
  bool ExibirTotalTributosItem = false;
  bool ExibeCampoFatura = true;
  QString TributosFonte;
  TdfePercentualTributos TributosPercentual = ptValorProdutos;
  double TributosPercentualPersonalizado = 0;
  QString MarcaDaguaMSG;
  bool ImprimirUnQtVlComercial = false;
  bool ExpandirDadosAdicionaisAuto = false;
  bool Detalhado = false;
  QString DescricaoViaEstabelec;
  bool ImprimirDadosArma = true;
  bool QuebraLinhaEmDetalhamentoEspecifico = true;
};

// Fills a report context for one document. The linked NF-e component gives the NFC-e addresses and
// the contingency key; without it those stay empty.
void CarregarDadosDANFE(const TNFe& nfe, const TOrbeNFeDANFEBase& danfe, const TDANFEOpcoesRelatorio& op,
                        vd::report::ReportContext& ctx);

// The vehicle, medicine batch, weapon and fuel details of an item, each entry ended or parted by ";"
// (one line each) or, without quebraLinha, the vehicle's and medicines' entries parted by " - ".
QString TextoDetalhamentoEspecifico(const TProd& p, bool quebraLinha, bool dadosArma);

// The dataset Eventos, one row per event of the batch (its reply included).
void CarregarEventosDANFE(const TEventoNFe& eventos, vd::report::ReportContext& ctx);

// The QR text of an NFC-e: the document's own qrCode (a byte-order mark in front dropped), else the
// URL the component computes from the document. Empty for an NF-e.
QString TextoQRCodeNFCe(const TNFe& nfe, TOrbeNFe* componente);

// Printed forms of the numbers (any non-digit ignored).
QString FormatarCNPJ(const QString& numero);
QString FormatarCPF(const QString& numero);
QString FormatarCNPJouCPF(const QString& numero);
QString FormatarCEP(int cep);
QString FormatarFone(const QString& fone);
// Upper case without accents; punctuation other than the apostrophe and the hyphen left out.
QString TextoMunicipio(const QString& texto);

}  // namespace vd::nfe
