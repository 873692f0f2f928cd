#pragma once
// The sale screen's state the common routines read and write. The routines keep nothing of their own:
// the sale form owns one instance (contexto()) and fills it at creation; tests fill it themselves.
#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/data/connection.h"
#include "shared/connfiles.h"

namespace funcoes {

inline const QString kBancoFirebird = QString::fromLatin1(vd::connfiles::kKindFirebird);
inline const QString kBancoParadox = QString::fromLatin1(vd::connfiles::kKindParadox);

// Workstation device settings read from "IMPFIS.TXT" and "IMPORC.TXT".
struct ConfiguracaoDispositivos {
  QString ModeloImpressora;
  bool ImpressoraConectada = false;
  bool UsaGaveta = false;
  QString PortaImpressora;
  QString ModeloBalanca;
  QString PortaBalanca;
  QString NumeroFabricacao;
  bool ImprimeCupom = false;
  QString PortaGaveta;
  bool ImpressoraMFD = false;
  bool MiniTeclado = false;
  bool SelecionaProduto = false;
  bool TrabalharOffLine = false;
  bool ModoOffLine = false;
  QString IdentificacaoPDV;
  QString VendedorPadrao;
  QString CaminhoCarga;
  int EspacoEntreCupons = 0;
  bool TEFConectado = false;
  QString ExecutavelTEFDial, PastaRespostaTEFDial, ExecutavelTEFDisc, PastaRespostaTEFDisc;
  QString VersaoSweda;
  bool GuilhotinaEpson = false, CupomAdicionalPrazo = false, OperadorNaEntrada = false;
  int LinhasItemEpson = 0;
  QString VersaoEprom;
  bool GuilhotinaDataregis = false;
  int TimeOutDataregis = 0;
  bool TrnCentreConectado = false, PinPadTrnCentre = false;
  QString ExecutavelTrnCentre, CaminhoTrnCentre;
  bool EPharmaConectado = false;
  QString ExecutavelEPharma, CaminhoEPharma;
  bool PharmaLinkConectado = false;
  QString PharmaLinkAutentica, PharmaLinkTerminal;
  bool ModoCondensado = false;
  QString ServidorNome, ServidorCaminhoBanco, ServidorUsuario, ServidorSenha;
  QString ModeloImpressoraPadrao, SubModeloImpressoraPadrao;
  bool GuilhotinaImpressoraPadrao = false;
  int EspacoEntreCuponsPadrao = 0;
};

struct Contexto {
  // The database of the sale screen: Firebird, or the local engine's data folder.
  std::shared_ptr<vd::Connection> conexao;
  QString TipoBancoDados = kBancoFirebird;
  QString CaminhoApp;       // [VENDRINOfb] CaminhoApp of "ConfigBanco.ini"
  QString CaminhoServidor;  // shared folder of the installation, ending in "\"
  QString Empresa;
  QString UsuarioLogado;
  QString Caixa = QStringLiteral("001");
  QDate DataVenda;  // the working date shown by the sale screen
  ConfiguracaoDispositivos dispositivos;
  // General parameters and one-row parameter tables as read while the cache is on (parametros.h).
  struct ParametrosLembrados {
    bool ligado = false;
    const vd::Connection* conexao = nullptr;  // the session they were read from
    QHash<QString, QVariant> valores;
  } parametros;

  // Surcharge/discount of the sale (from PARAMP). The program shows its caption and amount through
  // these hooks: both enabled and shown (or hidden), the caption's text, the amount typed.
  std::function<void(bool)> mostraAcrescimoDesconto;
  std::function<void(const QString&)> legendaAcrescimoDesconto;
  std::function<double()> valorAcrescimoDesconto;
  bool DescontoPercentual = false;
  QString ParAcresDesc, ParAcrDesValor, ParUsaDesconto;
  bool VendaFuncionalCard = false;
  // The logged-in user sells only the products related to him in PRODUTOUSUARIO (set at login).
  bool TemProdutoUsuario = false;
  // The product last checked by the promotion limit has one.
  bool ProdutoComLimitePromocao = false;

  // Approximate taxes of the order, for the coupon's closing lines.
  double TributoBase = 0, TributoFederal = 0, TributoEstadual = 0, TributoMunicipal = 0;
  QString ChaveIBPT, FonteIBPT;

  // Hooks onto the sale screen; each may be left empty where a program has no such screen.
  std::function<void(bool vermelho)> pintaStatus;           // PStatus: red / yellow
  std::function<void(const QString&)> mensagemECF;          // PMsgEcfTef caption
  std::function<QString(const QString&)> exibeMensagemSAT;  // SAT message line
  std::function<int()> estadoImpressora;                    // ordinal of the printer state; throws on failure
  std::function<bool()> aguardandoRespostaImpressora;
  std::function<QString()> textoTotalVenda;      // caption of PTroco
  std::function<void()> abreGeradorVencimentos;  // the built-in instalment form
  std::function<void()> mostraCabecalhoProduto;  // TrataCabecalho("PRODUTO") + focus on the product
  std::function<bool()> statusVermelho;          // PStatus is red (a sale with a fiscal document)
  std::function<bool()> itensVendaVazios;        // the current order has no items
  std::function<void()> abreMovimentoCaixa;      // shows the cash-movement screen modally
  // Enters one imported item as the operator would (product, quantity and unit price, then the exit
  // handlers of the product and item-total fields); returns the item total. Errors are thrown.
  std::function<double(const QString& codigoBarras, double quantidade, double valorUnitario)> lancaItemImportado;
  std::function<void(const QString&)> mostraTotal;  // PTotal caption
  std::function<void()> focaDesconto;               // focus on VPedv_PorDesconto
  // The order header the screen stands on (its number and customer), the product's caption (PProduto), the
  // product field emptied and focused, and the sale's audit row (LOGOPERACAO: order, customer, text, module).
  struct PedidoNaTela {
    QString numero, cliente;
  };
  std::function<PedidoNaTela()> pedidoNaTela;
  std::function<QString()> textoProduto;
  std::function<void()> limpaProduto;
  std::function<void(const QString& pedido, const QString& cliente, const QString& texto, const QString& modulo)>
      logOperacao;

  bool ehFirebird() const { return TipoBancoDados == kBancoFirebird; }
  bool ehParadox() const { return TipoBancoDados == kBancoParadox; }
};

Contexto& contexto();
// The common routines' database session; throws when no program has set one.
vd::Connection& banco();
// Puts a fresh state in place (tests).
void reiniciaContexto();

}  // namespace funcoes
