#pragma once
// The generation of a stored invoice (NFISCAL and its items) as a file of the government TXT import layout:
// the validation with its findings, and the records of the file. A plain class the form drives and tests
// drive without it.
#include <QString>
#include <QStringList>

#include "nfevendrino/cargatributaria.h"
#include "nfevendrino/formaemissao.h"
#include "nfevendrino/linhacomando.h"
#include "nfevendrino/registro.h"
#include "nfevendrino/totais.h"
#include "nfevendrino/tributacao.h"
#include "platform/data/connection.h"

namespace nfevendrino {

// The generation page's settings that reach the file.
struct OpcoesGeracao {
  QString pastaTXT;  // folder of the TXT file
  QString versao;    // version of the issuing software
  int decimais = 2;  // unit-value decimals of the DANFE settings (2 to 6): every formatted number
  bool producao = true;
  bool retrato = true;
  ModoEmissao modo = ModoEmissao::Normal;
  // The DANFE report chosen on the settings page: the XML says the DANFE kind it prints (empty: the TXT's
  // orientation).
  QString relatorioDANFE;
};

// What the records after an item's ICMS group read of its taxation: the situations and rates of its CFOP,
// and under taxation rules the item's rule with its computed amounts.
struct TributosItem {
  PisCofinsIpiItem dados;
  bool porRegra = false;
  TES tes;
  TImpostosItem valores;
};

class GeradorTXT {
 public:
  GeradorTXT(vd::Connection& conexao, const Argumentos& argumentos, QString tipoBanco, QString pastaPrograma);

  OpcoesGeracao opcoes;

  // Confirmation, settings file "CAMINHONFE.TXT", validation, the decision on errors and alerts, then the
  // file. A refusal by the user ends it through the silent abort.
  void GerarNFe();

  // Findings of the validation (the memo's lines) and their counts.
  QStringList Merros;
  int QtdeErros = 0;
  int QtdeAlertas = 0;
  // Errors of the last run that validated (0: the file was written); -1 before any.
  int QtdeErrosValidacao = -1;
  QString CaminhoArquivoTXT;

  // Steps the run is made of, reachable one by one.
  std::optional<Linha> nota() const;
  void ValidaCabecalho(const Linha& nota);
  // Each item's checks, the NFC-e's payment forms, the carrier and the date of exit.
  void ValidaItens(const Linha& nota);
  // "NOTAFISCAL|1", then A, B, C, C02, C05 and the recipient's E, E02/E03, E05.
  QStringList RegistrosCabecalho(const Linha& nota);
  // Each item's H, I, J (vehicle, on request), L01 (fuel), M and ICMS records, in the items' key order.
  QStringList RegistrosItens(const Linha& nota);
  // The items (weighable and fuel goods aside) whose EAN is invalid, listed in Merros; their count.
  int ValidaCodigosBarrasItens();
  // The EAN written for an item: built for fuel and weighable products, else the item's own.
  QString RetornaCodigoBarras(const QString& produto, const QString& codigoBarra);
  // The item's ICMS group after M: "N" and the record of its CST; nothing without a tax situation.
  QStringList registrosICMS(const Linha& nota, const Linha& item, const Linha& empresa);
  // The item's records after its ICMS group: U (service), UA (returned IPI), the IPI group, P (import), the
  // PIS and COFINS groups; each adds to the sums of the items written.
  QStringList registrosTributosItem(const Linha& nota, const Linha& item, const Linha& produto);
  // The invoice totals recomputed from its items, as the totals records carry them.
  TotaisImpostos CalculaTotaisImpostos(const Linha& nota);
  // W, W02 and W17, after the last item: the recomputed totals with the sums of the items written.
  QStringList RegistrosTotais(const Linha& nota);
  // After the totals: transport (NF-e), billing or payments, additional information and export.
  QStringList RegistrosFechamento(const Linha& nota);
  // The sums of the items written by the last RegistrosItens.
  const SomasItens& somasItens() const { return somas_; }

 private:
  void erro(const QString& texto);
  void alerta(const QString& texto);
  void info(const QString& texto) { Merros << texto; }
  void validaEmpresa(const Linha& empresa);
  void validaCliente(const Linha& nota);
  void validaFornecedor(const Linha& nota);
  void validaEnderecoDestinatario(const Linha& nota, const QString& quem);
  void validaTelefone(const Linha& nota, const QString& estado);
  void validaCfop(const Linha& nota);
  void validaItem(const Linha& nota, const Linha& item, const Linha& empresa, bool& cfopNFCeInvalida);
  void validaProdutoItem(const Linha& nota, const Linha& item, const Linha& produto, const Linha& empresa,
                         bool porRegra, const TES& tes, bool proprios);
  void validaIPIItem(const Linha& nota, const Linha& item, const Linha& produto, bool porRegra, const TES& tes,
                     bool proprios);
  void validaEnquadramento(const QString& codigo, const QString& cst, const QString& produto);
  void validaPISCOFINSItem(const Linha& item, const Linha& produto, bool porRegra, const TES& tes, bool proprios);
  void validaNFCeItem(const Linha& item, const Linha& empresa, bool& cfopNFCeInvalida);
  void validaPagamentosNFCe();
  void validaTransporte(const Linha& nota);
  void escreveCaminhoNFe() const;
  void escreveArquivo(const QStringList& linhas);

  QString registroA(const Linha& nota) const;
  QString registroB(const Linha& nota);
  QString registroC(const Linha& nota, const Linha& empresa);
  QString registroC05(const Linha& empresa);
  QStringList registrosDestinatario(const Linha& nota, const Linha& empresa);
  QString naturezaOperacao(const Linha& nota);
  QString registroI(const Linha& nota, const Linha& item, const Linha& produto, int linhas, bool ultimo,
                    double& somaFrete);
  QString nomesGrade(const Linha& item);
  QString registroJ(const Linha& item);
  QString registroL01(const Linha& produto, const Linha& empresa);
  QString ieDestinatario(const Linha& nota, const std::optional<Linha>& cliente);
  QString registroU(const Linha& nota, const Linha& item, const Linha& produto, const TributosItem& t);
  QString registroUA(const Linha& item);
  QStringList registrosIPI(const Linha& nota, const Linha& item, const Linha& produto, const TributosItem& t);
  QString registroP(const Linha& item);
  // The item's import declaration row, read by its I record and its P record.
  std::optional<Linha> importacaoDoItem(const Linha& item);
  QStringList registrosPISCOFINS(const Linha& nota, const Linha& item, const TributosItem& t);
  void textosDoItem(const Linha& item);
  QStringList registrosTransporte(const Linha& nota);
  QStringList registrosCobranca(const Linha& nota);
  QString registroZ(const Linha& nota);
  QString textoNaturezas();
  QString textoTributosAproximados(const Linha& nota);
  QString textoSimplesNacional(const Linha& nota, const std::optional<Linha>& cliente, const Linha& emp);

  std::optional<Linha> empresa() const;
  std::optional<Linha> estado(const QString& sigla) const;
  std::optional<Linha> cidade(const QString& nome, const QString& uf) const;
  std::optional<Linha> natureza(const QString& cfop) const;
  std::optional<Linha> cliente(const QString& codigo) const;
  std::optional<Linha> fornecedor(const QString& codigo) const;
  bool parametroSim(const char* codigo) const;
  bool parametroNao(const char* codigo) const;
  bool tipoEmpresaP() const;
  // The invoice's items in their order (by company and number alone in an installation of type "P"); read once
  // while an invoice is written, which changes none of them.
  vd::ResultSet itensDaNota(const QString& numero) const;
  // The command line's invoice's items of its own type, in their order.
  std::vector<Linha> itensDoTipo() const;
  // The company's product by its code (remembered while an invoice is written).
  std::optional<Linha> produto(const QString& codigo) const;
  bool produtoComBico(const QString& produto) const;
  bool destinatarioFornecedor(const Linha& nota) const;
  QString decimal(double valor) const;

  vd::Connection& c_;
  Argumentos a_;
  QString tipoBanco_;
  QString pastaPrograma_;
  SomasItens somas_;
  TotaisImpostos totais_;       // of the last RegistrosTotais
  QString textoParcelas_;       // the instalments told in the additional information
  QString textoSuframa_;        // set only by an invoice with a SUFRAMA rebate
  CreditoICMSSimples credito_;  // of the Simples Nacional text
  mutable std::optional<std::pair<QString, vd::ResultSet>> itensLidos_;  // by invoice number, while writing
};

}  // namespace nfevendrino
