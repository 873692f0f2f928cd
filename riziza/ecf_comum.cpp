// What every printer model's branch shares: the pauses, the digit formats, the item's values, the seller
// line, the debt acknowledgement's flow and the card undo of a printer that stopped answering.
#include <QFile>
#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/tef_venda.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/tributos.h"

namespace riziza::ecf {

QString Parametro(const char* codigo) {
  return ::funcoes::LeParametroG(QString::fromLatin1(codigo));
}

void PausaEntreItens() {
  bool ok = false;
  // A parameter that is missing or not a whole number means 500 ms. Others are held between 0 and
  // 5000, so -5 gives no pause and 9000 gives five seconds.
  int ms = Parametro("4.18.037").trimmed().toInt(&ok);
  if (!ok) ms = 500;
  vd::sleeper().sleepMs(std::clamp(ms, 0, 5000));
}

// Builds the fixed-width digits printer commands take: 12,34 with mask 0.00 and width 7 gives
// 0001234. The sign is taken off before the zeros are added and put back in front, so a negative
// value is one character wider than largura. Longer values are not cut.
QString Digitos(double valor, const QString& mascara, int largura) {
  QString t = vd::formatFloat(mascara, valor);
  t.remove(u',');
  const bool negativo = t.startsWith(u'-');
  if (negativo) t.remove(0, 1);
  return (negativo ? QStringLiteral("-") : QString()) + t.rightJustified(largura, u'0');
}

// Halves round away from zero. Amounts pass through here before being compared, so binary residues
// do not count as a difference.
double Centavos(double valor) {
  return std::round(valor * 100.0) / 100.0;
}

QString Cortado(const QString& s, int largura) {
  return s.leftJustified(largura, u' ', true);
}

QString CodigoForma(const QVariantMap& cobranca) {
  bool numero = false;
  const int codigo = Texto(cobranca, "COB_CODIGO").toInt(&numero);
  // Two digits: code 5 gives "05", and a code that is not a number gives "00".
  return QStringLiteral("%1").arg(numero ? codigo : 0, 2, 10, QLatin1Char('0'));
}

QString CodigoDaForma(TFVendaRiziza& v, const QString& descricao) {
  const auto c = v.db().selectFirst(QStringLiteral("COB_CODIGO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                    {{QStringLiteral("D"), descricao}});
  return c ? Texto(*c, "COB_CODIGO") : QString();
}

QString Texto(const QVariantMap& linha, const char* coluna) {
  return asText(linha.value(QString::fromLatin1(coluna))).trimmed();
}

// Collects what a printer needs to know about an item: code, names, rate, unit, price and the
// adjustment that brings price times quantity to the total sold. Both the product row and the sale
// screen's state are used, so the screen must still show this item's description and customer.
ValoresItem ValoresDoItem(TFVendaRiziza& v, const ItemEntregue& item) {
  const QVariantMap& p = item.ProdutoLinha;
  ValoresItem r;
  r.codigo = Texto(p, "PRO_CODIGOBARRA");
  if (Texto(p, "PRO_TRATAGRADE") == u"True" && !item.CodigoBusca.trimmed().isEmpty() &&
      item.CodigoBusca.trimmed() != r.codigo)
    r.codigo = item.CodigoBusca.trimmed();  // the grade barcode the item was typed with
  if (r.codigo.isEmpty()) r.codigo = Texto(p, "PRO_CODIGO");
  // Numeric codes are filled to 13 digits, so 7891 becomes 0000000007891. Codes with letters stay
  // as they are.
  if (Parametro("4.18.185") == u"Não") {
    bool numero = false;
    const qlonglong n = r.codigo.toLongLong(&numero);
    if (numero) r.codigo = QStringLiteral("%1").arg(n, 13, 10, QLatin1Char('0'));
  }
  const bool alteraNome = Texto(p, "PRO_ALTERANOMEPRODVENDA") == u"True";
  const QString modoNome = Parametro("4.18.291");
  QString nome = Texto(p, "PRO_NOMEREDUZIDO");
  if (nome.isEmpty()) nome = Texto(p, "PRO_DESCRICAO");
  if (modoNome == u"Sim, Alterar" && alteraNome && !v.item.DescricaoAlterada.trimmed().isEmpty())
    nome = Cortado(v.item.DescricaoAlterada, 23);
  // The altered name was already cut to 23 columns, so here it only gains blanks; a product's own
  // name may use all 26.
  r.descricao = Cortado(nome, 26);
  if (Parametro("4.18.050") == u"Sim")
    r.estendida = nome.left(20).trimmed() + QStringLiteral("  ") + Texto(p, "PRO_APRESENTACAO");
  if (modoNome == u"Sim, Complementar" && alteraNome) r.complementar = v.item.DescricaoComplementada;
  r.unidade = Texto(p, "PRO_UNIDADE");
  if (r.unidade.isEmpty()) r.unidade = QStringLiteral("UN");
  // The department's reduced rate applies when both the product and the customer take it.
  r.aliquota = Texto(p, "PRO_DEPTOFIS");
  // The two queries run only if the product takes the reduced rate. A department without such a
  // rate, or a customer not marked for it, keeps the normal one.
  if (Texto(p, "PRO_TRATAALIQUOTAREDUZIDA") == u"True" && !r.aliquota.isEmpty()) {
    const auto depto =
        v.db().selectFirst(QStringLiteral("DFIS_ALIQUOTAREDUZIDA"),
                           QStringLiteral("FROM DEPTOFIS WHERE DFIS_CODIGO = :C"), {{QStringLiteral("C"), r.aliquota}});
    const auto cliente = v.db().selectFirst(QStringLiteral("CLI_TRATAALIQUOTAREDUZIDA"),
                                            QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                            {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
    if (depto && !Texto(*depto, "DFIS_ALIQUOTAREDUZIDA").isEmpty() && cliente &&
        Texto(*cliente, "CLI_TRATAALIQUOTAREDUZIDA") == u"True")
      r.aliquota = Texto(*depto, "DFIS_ALIQUOTAREDUZIDA");
  }
  const bool comDesconto = item.DescontoConvenio > 0 || item.DescontoAniversario > 0;
  const double lista = item.ProdutoLinha.value(QStringLiteral("PRO_VALORVISTA")).toDouble();
  // With an agreement or birthday discount the price before the discount is printed: the promotion
  // price, else the list price, else the item's own. The discount then shows up in ajuste instead
  // of being hidden in the unit price.
  r.unitario = !comDesconto             ? item.ValorUnit
               : item.ValorPromocao > 0 ? item.ValorPromocao
               : lista > 0              ? lista
                                        : item.ValorUnit;
  // Counts the zeros of the mask less the one before the decimal point: "0.000" has four, which
  // gives three decimals.
  r.tresCasas = v.ws.MascaraValorUnitario.count(u'0') - 1 == 3;
  const double escala = r.tresCasas ? 1000.0 : 100.0;
  // The unit price is rounded to the decimals it is printed with before multiplying, so the gross
  // matches the printed price. At 10,00 for 3 units sold for 27,00, bruto is 30,00 and ajuste
  // 3,00, a discount; a negative ajuste is a surcharge.
  const double bruto = Centavos(std::round(r.unitario * escala) / escala * item.Qtde);
  r.ajuste = Centavos(bruto - Centavos(item.ValorTotal));
  return r;
}

// Does not return to its caller: the operator is put back in the product field and the silent
// abort ends the item.
void RecusaItem(TFVendaRiziza& v, const QString& texto) {
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(texto);
  v.TrataCabecalho(QStringLiteral("PRODUTO"));
  v.VPedvi_Produto->setFocus();
  vd::abortSilently();
}

// Starts the state of a new coupon. NumeroCupomFiscal must already hold the new number, or be
// empty, because it is copied here.
void CupomIniciado(TFVendaRiziza& v) {
  v.dev.CooCupomPBM = v.dev.NumeroCupomFiscal;
  v.dev.ItensCupom = 0;
  v.dev.NumeroCCF = 0;
  v.dev.CupomAberto = true;
  v.dev.SubtotalImpresso = false;
  v.dev.PagamentoImpresso.clear();
}

void CupomEncerrado(TFVendaRiziza& v) {
  // The coupon's number and item count are left in place after the end; the item count is reset
  // when the next coupon starts.
  v.dev.CupomAberto = v.dev.SubtotalImpresso = false;
  v.dev.PagamentoImpresso.clear();
}

// The name is filled but not cut, so a long one pushes the cashier to the right, where the final
// cut to largura may remove it.
QString LinhaVendedor(const TFVendaRiziza& v, int largura, int larguraNome) {
  return (QStringLiteral("Vendedor: ") + v.panel(3) + QStringLiteral(" - ") +
          v.panel(4).leftJustified(larguraNome, u' ') + QStringLiteral("   Caixa: ") + v.panel(1))
      .left(largura);
}

QString LinhaTributosAproximados(TFVendaRiziza& v, int largura) {
  ::funcoes::CalculaTributosAproximados(v.sale.NumeroPedido);
  // The calculation's results are read from the shared context, so the call above has to come
  // first.
  const ::funcoes::Contexto& c = ::funcoes::contexto();
  if (c.TributoFederal <= 0 || c.TributoBase <= 0) return {};
  auto valor = [](double x) { return vd::formatFloat(u",0.00", x); };
  // The long form fills the space before the key up to 36 characters, so a 10-character key gets
  // 26 blanks and one over 36 gets none. The short form always uses five. With a municipal tax
  // both forms share the abbreviated wording and differ only in these blanks.
  auto texto = [&](bool curto) {
    const QString fim = QString(curto ? 5 : std::max<qsizetype>(0, 36 - c.ChaveIBPT.length()), u' ') +
                        c.ChaveIBPT + u'|';
    const QString inicio = QStringLiteral("Trib aprox R$:") + valor(c.TributoFederal);
    if (c.TributoMunicipal != 0)
      return inicio + QStringLiteral("Fed, ") + valor(c.TributoEstadual) + QStringLiteral("Est, ") +
             valor(c.TributoMunicipal) + QStringLiteral("Mun\r\nFonte: ") + c.FonteIBPT + fim;
    if (curto)
      return inicio + QStringLiteral(" Fed e ") + valor(c.TributoEstadual) + QStringLiteral(" Est\r\nFonte: ") +
             c.FonteIBPT + fim;
    return inicio + QStringLiteral(" Federal e ") + valor(c.TributoEstadual) +
           QStringLiteral(" Estadual\r\n Fonte: ") + c.FonteIBPT + fim;
  };
  const QString longo = texto(false);
  // The length counts both lines and the break between them. The short form is returned without
  // being measured again.
  return longo.length() > largura ? texto(true) : longo;
}

DadosMensagem DadosMensagemCupom(TFVendaRiziza& v) {
  Database& db = v.db();
  DadosMensagem d;
  if (const auto inf = db.selectFirst(QStringLiteral("MENSAGEM"), QStringLiteral("FROM INF_CLIENTE")))
    d.mensagem = asText(inf->value(QStringLiteral("MENSAGEM")));
  if (const auto pedido = db.selectFirst(
          QStringLiteral("PEDV_OBS"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
          {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), v.sale.NumeroPedido}}))
    d.obs = asText(pedido->value(QStringLiteral("PEDV_OBS")));
  const auto cli = db.selectFirst(
      QStringLiteral(
          "CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CIDADE, CLI_CGCCPF, CLI_IE, CLI_DADOSCLICUPOM"),
      QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  // Only an explicit "False" withholds the customer's data; an empty setting lets it through.
  if (cli && Texto(*cli, "CLI_DADOSCLICUPOM") != u"False") d.cliente = cli;
  return d;
}

QString NomeAutorizado(const TFVendaRiziza& v) {
  // A name left on the sale without a dependent code is ignored.
  return v.sale.CodigoDependente.trimmed().isEmpty() ? QString() : v.sale.NomeDependente.trimmed();
}

void ConfissaoDivida(TFVendaRiziza& v, const PagamentoCupom& p, const DocumentoECF& vinculado,
                     const DocumentoECF& relatorio, const QStringList& linhasDoModelo) {
  // Any other parameter value, including an empty one, prints no acknowledgement.
  const QString modelo = Parametro("4.18.327").trimmed();
  if (modelo != u"CDC" && modelo != u"REL. GERENCIAL") return;
  const auto cliente =
      v.db().selectFirst(QStringLiteral("CLI_RAZAO, CLI_CGCCPF"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  // The first line fills exactly 48 columns, which is why its last word continues on the second.
  QStringList linhas{QStringLiteral("Reconheco a exatidao do debito abaixo e comprome"),
                     QStringLiteral("to me a liquida-lo no vencimento."),
                     QStringLiteral("Valor Pendente: ") + vd::formatFloat(u",0.00", p.ValorPendenteVinculado)};
  for (int i = 0; i < 5; ++i) linhas << QString();
  linhas << QStringLiteral("Assinatura:_______________________________")
         << QStringLiteral("Cliente...: ") + v.VPedv_Cliente->text().trimmed() + u'/' +
                (cliente ? Texto(*cliente, "CLI_RAZAO") : QString())
         << QStringLiteral("CPF/CNPJ..: ") + (cliente ? Texto(*cliente, "CLI_CGCCPF") : QString());
  if (const QString autorizado = NomeAutorizado(v); !autorizado.isEmpty())
    linhas << QStringLiteral("Autorizado: ") + autorizado;
  // Lines supplied by the printer model replace the whole standard text, the authorized name
  // included.
  if (!linhasDoModelo.isEmpty()) linhas = linhasDoModelo;
  bool emRelatorio = modelo == u"REL. GERENCIAL";
  for (;;) {
    const DocumentoECF& doc = emRelatorio ? relatorio : vinculado;
    PausaEntreItens();
    // A document without an opening step counts as opened. After the first failure the remaining
    // lines are skipped and the flow goes to the question below.
    bool ok = !doc.abre || doc.abre();
    for (const QString& l : linhas)
      if (ok) ok = doc.linha(Cortado(l, 48));
    if (ok) ok = doc.fecha();
    if (ok) return;
    // Whatever was left open is closed before the next attempt or the giving up.
    doc.fecha();
    if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO."),
                                   QStringLiteral("Falha durante impressão do cupom vinculado. Tentar novamente ?"),
                                   vd::MsgDlgType::Confirmation, false))
      return;
    // Each retry uses the management report, even when the parameter asked for the linked voucher.
    // The attempts end on success or when the operator answers No.
    emRelatorio = true;
  }
}

// Calls envia up to 22 times and stops at the first success. There is no wait between attempts, so
// any pause has to be inside envia.
bool ComRetentativas(const std::function<bool()>& envia) {
  for (int tentativa = 0; tentativa < 22; ++tentativa)
    if (envia()) return true;
  return false;
}

// Ends in a silent abort, so nothing after the call runs. The product header is set before the
// focus moves to campo, which may be null.
void ComandoNaoAceito(TFVendaRiziza& v, QWidget* campo, bool cabecalhoProduto) {
  vd::inputGate().unblock();
  ::funcoes::MensagemRiziza(
      QStringLiteral("A impressora fiscal não aceitou o comando. Verifique a impressora e tente novamente."),
      QStringLiteral("E"));
  if (cabecalhoProduto) v.TrataCabecalho(QStringLiteral("PRODUTO"));
  if (campo) campo->setFocus();
  vd::abortSilently();
}

void DesfazCartaoPendente(TFVendaRiziza& v) {
  // Nothing is undone without a card operation in progress, a connected TEF and lines received
  // from it.
  if (!v.sale.TefEmAndamento || !v.estacao().TEFConectado || v.TEF1.QtdLinhas == 0) return;
  const auto forma =
      v.db().selectFirst(QStringLiteral("COB_HABILITATEF"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                         {{QStringLiteral("D"), v.VPedvv_Cobranca->currentText()}});
  // The method is looked up by the description now selected on the screen; one not found or not
  // enabled for TEF leaves the transaction alone.
  if (!forma || Texto(*forma, "COB_HABILITATEF") != u"True") return;
  DesfazTransacaoTEF(v);
}

}  // namespace riziza::ecf
