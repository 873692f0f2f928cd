// The product of the item: found by code, bar code, grade bar code or weighed-item label, its
// registration checked, its name shown and its unit price set.
#include <QApplication>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
#include "riziza/servicoriziza.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

namespace {

// The product's columns an item reads, with what the fiscal printers print of it (its unit, its presentation and
// whether it takes its department's reduced rate or a tax-base reduction).
const QStringList kColunasProduto = {"PRO_CODIGO",
                                     "PRO_CODIGOBARRA",
                                     "PRO_TRATAGRADE",
                                     "PRO_DEPTOFIS",
                                     "PRO_NOMEREDUZIDO",
                                     "PRO_LOCALIZACAO",
                                     "PRO_CLASFISCAL",
                                     "PRO_TIPO",
                                     "PRO_DESCRICAO",
                                     "PRO_VALORVISTA",
                                     "PRO_VENDAATAC",
                                     "PRO_BLOQUEIADESCONTO",
                                     "PRO_DESCONTO",
                                     "PRO_VALORPROMOCAO",
                                     "PRO_DATAPROMOCAO",
                                     "PRO_DATAFINAL",
                                     "PRO_PROMOCAO",
                                     "PRO_DESCTOCONV",
                                     "PRO_GRUPO",
                                     "PRO_BLOQUEIAJUROS",
                                     "PRO_CAMINHOFOTOPEQUENA",
                                     "PRO_CALCULAQV",
                                     "PRO_ESTOQUEATUAL",
                                     "PRO_ESTOQUELIVRE",
                                     "PRO_MEDCONTROLADO",
                                     "PRO_PESAVEL",
                                     "PRO_INATIVO",
                                     "PRO_ALTERANOMEPRODVENDA",
                                     "PRO_UNIDADE",
                                     "PRO_APRESENTACAO",
                                     "PRO_TRATAALIQUOTAREDUZIDA",
                                     "PRO_REDBASECALCULO"};

// Whether the product's tax classification is registered, read with the product row.
const QStringList kExpressoesProduto = {
    "(SELECT COUNT(*) FROM CLASFIS WHERE CFIS_CODIGO = PRO_CLASFISCAL) AS CLASFIS_CADASTRADA"};

// The same read by bar code also tells whether grade rows carry that bar code (none: no grade lookup).
const QStringList kExpressoesProdutoPorBarra =
    kExpressoesProduto +
    QStringList{
        "(SELECT COUNT(*) FROM PRODUTOG WHERE PRG_EMPRESA = :EMP AND PRG_CODIGOBARRAS = :CODBARRA) AS "
        "GRADES_DA_BARRA"};

QString chaveGrade(const QString& codigoBarra) {
  return QStringLiteral("PRODUTOG\n") + codigoBarra;
}

const QStringList kColunasGrade = {"PRG_PRODUTO",         "PRG_GRADE",        "PRG_COR",      "PRG_CODIGOBARRAS",
                                   "PRG_DESCRICAO",       "PRG_VALORVENDA",   "PRG_PROMOCAO", "PRG_DATAINICIOPROMOCAO",
                                   "PRG_DATAFIMPROMOCAO", "PRG_VALORPROMOCAO"};

// A weighed-item label: begins with "2" and is longer than 12 characters.
bool ehEtiqueta(const QString& t) {
  return t.startsWith(u'2') && t.size() > 12;
}

}  // namespace

std::optional<Row> TFVendaRiziza::lidoNoItem(const QString& chave, const std::function<std::optional<Row>()>& le) {
  if (const auto it = leiturasItem_.constFind(chave); it != leiturasItem_.constEnd()) return *it;
  return *leiturasItem_.insert(chave, le());
}

std::optional<Row> TFVendaRiziza::produtoDoItem(const QString& codigo, const QString& codigoBarra) {
  const bool soBarra = codigo.trimmed().isEmpty() && !codigoBarra.trimmed().isEmpty();
  auto produto = lidoNoItem(QStringLiteral("PRODUTO\n") + codigo + u'\n' + codigoBarra, [&] {
    return ::funcoes::ConsultaProduto(codigo, codigoBarra, kColunasProduto,
                                      soBarra ? kExpressoesProdutoPorBarra : kExpressoesProduto);
  });
  // No grade row has the bar code the product was found by: the grade of that bar code is known absent.
  if (soBarra && produto && produto->contains(QStringLiteral("GRADES_DA_BARRA")) &&
      numero(*produto, "GRADES_DA_BARRA") == 0 && !leiturasItem_.contains(chaveGrade(codigoBarra)))
    leiturasItem_.insert(chaveGrade(codigoBarra), std::nullopt);
  return produto;
}

std::optional<Row> TFVendaRiziza::gradeDoItem(const QString& codigoBarra) {
  return lidoNoItem(chaveGrade(codigoBarra),
                    [&] { return ::funcoes::ConsultaProdutoGrade({}, codigoBarra, kColunasGrade); });
}

std::optional<Row> TFVendaRiziza::clienteDoItem(const QString& codigo) {
  if (!clienteDaVenda_ || clienteDaVenda_->first != codigo)
    clienteDaVenda_.emplace(
        codigo,
        db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", codigo}}));
  return clienteDaVenda_->second;
}

void TFVendaRiziza::esqueceClienteDaVenda() {
  clienteDaVenda_.reset();
}

std::optional<Row> TFVendaRiziza::negociacaoDoItem(const QString& descricao) {
  return lidoNoItem(QStringLiteral("NEGOCIA\n") + descricao, [&] {
    return db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"),
                            {{"N", descricao}});
  });
}

void TFVendaRiziza::esqueceLeiturasDoItem() {
  leiturasItem_.clear();
}

void TFVendaRiziza::RecusaProduto(const QString& texto, bool limpa) {
  ::funcoes::MensagemSistema(texto);
  TrataCabecalho(QStringLiteral("PRODUTO"));
  if (limpa) VPedvi_Produto->clear();
  VPedvi_Produto->setFocus();
  vd::abortSilently();
}

void TFVendaRiziza::ConsultaProdutoVenda() {
  const QString texto = VPedvi_Produto->text().trimmed();
  const auto inf = linhaParametros("INF_CLIENTE");
  const bool caminhoBarra = inf && itens::texto(*inf, "CODIGORIZIZA") == u"B" && itens::texto(*inf, "GRADE") != u"True";
  if (texto.isEmpty()) RecusaProduto(QStringLiteral("Código do Produto está em branco,\rFavor informar um código"));

  // The product and, through a grade bar code, the grade row that leads to it.
  std::optional<::funcoes::Registro> produto, grade;
  if (caminhoBarra) {
    item.CodigoBusca = texto;
    if (ehEtiqueta(texto)) item.CodigoBusca = QString::number(texto.mid(1, 4).toInt());
    if (::funcoes::ParametroIgual(QStringLiteral("4.18.185"), QStringLiteral("Sim"))) item.CodigoBusca = texto;
    produto = produtoDoItem({}, item.CodigoBusca);
  } else {
    item.CodigoBusca = texto;
    produto = produtoDoItem(texto, {});
  }
  grade = gradeDoItem(caminhoBarra ? item.CodigoBusca : texto);
  if (!produto && grade) produto = produtoDoItem(grade->value("PRG_PRODUTO").toString(), {});
  if (!produto) {
    if (::funcoes::ParametroIgual(QStringLiteral("4.18.426"), QStringLiteral("Sim")))
      for (int i = 0; i < 42; ++i) QApplication::beep();
    RecusaProduto(QStringLiteral("Produto não Cadastrado"), caminhoBarra);
  }
  const ::funcoes::Registro& p = *produto;
  item.Produto = p;
  item.ProdutoGrade = grade.value_or(::funcoes::Registro{});
  // A user restricted to his own products sells another only with the right or a supervisor's release; the
  // release's audit row names the product from its caption, which shows this product's name from here on.
  if (caminhoBarra) {
    PProduto->setText(itens::texto(p, "PRO_DESCRICAO").toUpper());
    ::funcoes::ValidaProdutoUsuario(itens::texto(p, "PRO_CODIGO"));
  }

  // Registration checks, in this order.
  if (itens::texto(p, "PRO_CODIGOBARRA").isEmpty() && itens::texto(p, "PRO_TRATAGRADE") == u"False")
    RecusaProduto(QStringLiteral("Produto sem Código de Barra,\rInforme um Produto com Código de Barras."));
  if (itens::texto(p, "PRO_DEPTOFIS").isEmpty())
    RecusaProduto(QStringLiteral("Produto sem Departamento Fiscal,\rInforme um Produto com Departamento Fiscal."));
  if (itens::texto(p, "PRO_NOMEREDUZIDO").isEmpty())
    RecusaProduto(QStringLiteral("Produto sem Nome Reduzido,\rInforme um Produto com Nome Reduzido."));
  // An inactive product is not sold.
  if (verdadeiro(p, "PRO_INATIVO")) RecusaProduto(QStringLiteral("Produto Inativo,\rInforme um Produto Ativo."));
  std::optional<Row> usuarioEmpresa;
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.217"), QStringLiteral("Sim")))
    usuarioEmpresa = db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM USUARIOEMPRESA WHERE USE_USUARIO = :U"),
                                      {{"U", sessao().UsuarioLogado}});
  if (usuarioEmpresa) {
    if (itens::texto(*usuarioEmpresa, "USE_LOCALIZACAO").isEmpty())
      RecusaProduto(QStringLiteral("Usuário sem Localização cadastrada,\r(Parâmetro 4.18.217 habilitado)"));
  } else if (itens::texto(p, "PRO_LOCALIZACAO").isEmpty()) {
    RecusaProduto(QStringLiteral("Produto sem Localização,\rInforme um Produto com Localização."));
  }
  if (caminhoBarra) {
    const QString clasFis = itens::texto(p, "PRO_CLASFISCAL");
    const QString semImposto =
        QStringLiteral("\rNão será contabilizado o valor do imposto no final do cupom deste produto.");
    if (clasFis.isEmpty())
      ::funcoes::MensagemSistema(QStringLiteral("Produto sem Classificação Fiscal!") + semImposto);
    else if (numero(p, "CLASFIS_CADASTRADA") == 0)
      ::funcoes::MensagemSistema(
          QStringLiteral("Classificação Fiscal que está relacionada a este produto não está cadastrada!") + semImposto);
    // A CF-e item must pass the SAT validator, which tells the operator why it refuses.
    if (estacao().ModeloImpressora == u"SAT" && estacao().ImpressoraConectada && !ehEtiqueta(texto) &&
        !::funcoes::CarregaBPL(::funcoes::kPacoteValidador, QString(), itens::texto(p, "PRO_CODIGO"), item.CodigoBusca,
                               QStringLiteral("G"), false)) {
      VPedvi_Produto->setFocus();
      vd::abortSilently();
    }
    // A service is priced by its own dialog or at its registered price.
    item.DescricaoServico.clear();
    if (itens::texto(p, "PRO_TIPO") == u"S") {
      item.TabelaServico = QStringLiteral("Pedivei");
      if (!::funcoes::ParametroIgual(QStringLiteral("4.18.284"), QStringLiteral("Sim"))) {
        item.DescricaoServico = itens::texto(p, "PRO_DESCRICAO");
        item.ValorServico = numero(p, "PRO_VALORVISTA");
      } else {
        AbreServicoItem(*this, itens::texto(p, "PRO_CODIGO"), itens::texto(p, "PRO_DESCRICAO"));
      }
    }
  }

  // The name, with the size and colour of a grade bar code.
  QString nome = itens::texto(p, "PRO_DESCRICAO").toUpper();
  if (grade && itens::texto(*grade, "PRG_CODIGOBARRAS") == (caminhoBarra ? item.CodigoBusca : texto)) {
    const QString semGrade = caminhoBarra ? QStringLiteral(" (SEM GRADE)") : QStringLiteral(" ( SEM GRADE )");
    const QString semCor = caminhoBarra ? QStringLiteral(" (SEM COR)") : QStringLiteral(" ( SEM COR)");
    const auto g = db().selectFirst(QStringLiteral("GRG_DESCRICAO"),
                                    QStringLiteral("FROM GRADEG WHERE GRG_EMPRESA = :E AND GRG_CODIGO = :C"),
                                    {{"E", sessao().Empresa}, {"C", itens::texto(*grade, "PRG_GRADE")}});
    nome += g ? QStringLiteral(" (") + itens::texto(*g, "GRG_DESCRICAO") + u')' : semGrade;
    if (!itens::texto(*grade, "PRG_COR").isEmpty()) {
      const auto c = db().selectFirst(QStringLiteral("CRG_DESCRICAO"),
                                      QStringLiteral("FROM CORG WHERE CRG_EMPRESA = :E AND CRG_CODIGO = :C"),
                                      {{"E", sessao().Empresa}, {"C", itens::texto(*grade, "PRG_COR")}});
      nome += c ? QStringLiteral(" (") + itens::texto(*c, "CRG_DESCRICAO").toUpper() + u')' : semCor;
    }
  }
  PProduto->setText(nome);

  AplicaPrecoProduto(texto, caminhoBarra);

  // A weighed-item label carries the item's amount: it gives the quantity and the total.
  if (caminhoBarra && ehEtiqueta(texto)) {
    const double valor = ::funcoes::ValorEtiqueta(texto);  // not a number: an error to the caller
    const double unit = valorCampo(VPedvi_ValorUnit);
    const double qtde = unit == 0 ? 0 : valor / unit;
    defineCampo(VPedvi_Qtde, qtde);
    const bool cortaTotal =
        estacao().ModeloImpressora == u"SWEDA" || (estacao().ModeloImpressora == u"ORBE" && !devices.orbe->Arredonda());
    defineCampo(VPedvi_ValorTotal, cortaTotal ? ::funcoes::ValorEtiquetaBalanca(texto, unit, qtde) : valor);
  }
}

}  // namespace riziza
