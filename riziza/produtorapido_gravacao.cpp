// The quick product registration's save and delete: the checks first, then the product row and its audit rows
// in one transaction.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/data/dberror.h"
#include "platform/ui/editmask.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/produtorapido.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/familiaproduto.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

namespace {

// The trailing space is part of the text handed to LogOperacao() with each audit row that
// auditoria() writes.
const QString kModulo = QStringLiteral("Venda Balcão ");

// Flags go to PRODUTO as the words "True" and "False", the same spelling the insert in grava()
// uses for its fixed flags.
QString boleano(bool b) {
  return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Money as the audit texts show it: two decimals and a thousands separator, so 1234.5 gets both.
QString valor(double v) {
  return vd::formatFloat(u",0.00", v);
}

}  // namespace

// Builds the bar code from the PARAMP prefix and the number in VCodProduto. Without a prefix it
// tells the user, empties the field and returns with prefixoUsado_ untouched; GravarClick() then
// goes on, and the blank bar code passes confereGravacao().
void TFProdutoRapido::geraCodigoBarras() {
  const auto p = venda_.db().selectFirst(QStringLiteral("PAR_PREFIXOBARRAS"), QStringLiteral("FROM PARAMP"));
  const QString prefixo = p ? asText(p->value(QStringLiteral("PAR_PREFIXOBARRAS"))) : QString();
  if (prefixo.trimmed().isEmpty()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("O prefixo do código de barras não está cadastrado,\rnão foi possível criar um código de "
                       "barras!\rPor favor, informe o prefixo em: Utilitários/Conf. Gerais."));
    VCodigoBarras->clear();
    return;
  }
  // Remembering the prefix marks the bar code as generated, which lets grava() build it again if
  // the product ends up under another code.
  prefixoUsado_ = prefixo;
  VCodigoBarras->setText(CodigoBarrasDoProduto(prefixo, VCodProduto->text().toInt()));
}

// Runs before grava() opens its transaction, and the first failed check ends it with false. The
// order is bar code in use, EAN-13 check digit, then the classification codes in the order of the
// table below.
bool TFProdutoRapido::confereGravacao() {
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  const QString barra = VCodigoBarras->text().trimmed();
  // A blank bar code is no product's: it never counts as taken.
  if (!barra.isEmpty()) {
    // Both queries bind this one map. :C leaves the product itself out, so saving it again with
    // its own bar code is not taken for a duplicate.
    const QVariantMap p{
        {QStringLiteral("E"), empresa}, {QStringLiteral("B"), barra}, {QStringLiteral("C"), VCodProduto->text()}};
    const bool tomado =
        db.selectFirst(
            QStringLiteral("PRO_CODIGO"),
            QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B AND PRO_CODIGO <> :C"), p) ||
        db.selectFirst(QStringLiteral("PRG_PRODUTO"),
                       QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :B AND "
                                      "PRG_PRODUTO <> :C"),
                       p);
    if (tomado) {
      vd::messageBox(QStringLiteral("Código de Barras já cadastrado!"), QStringLiteral("Venda Balcão"),
                     vd::BoxIcon::Error);
      VCodigoBarras->setFocus();
      return false;
    }
  }
  // Only a bar code of exactly 13 characters has its check digit verified, and only with the
  // parameter at "Sim"; other lengths pass here unverified.
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.403"), QStringLiteral("Sim")) && barra.size() == 13) {
    bool valido = false;
    try {
      valido = ::funcoes::ValidaEAN13(barra);
    } catch (const ::funcoes::ErroConversao&) {
      valido = false;  // letters have no check digit
    }
    if (!valido)
      return recusa(QStringLiteral("O dígito verificador do código de barras está incorreto,\rcrie um novo código de "
                                   "barras ou acerte o já existente!"),
                    VCodigoBarras);
  }
  // The order matters: the group stands before the subgroup, so an unknown group is reported
  // before the subgroup is looked at.
  const std::pair<QLineEdit*, const char*> codigos[] = {
      {VCodDeptoFiscal, "Por favor informe um departamento fiscal existente!"},
      {VCodLocalizacao, "Por favor informe uma localização existente!"},
      {VPro_Grupo, "Por favor informe um grupo existente!"},
      {VPro_SubGrupo, "Por favor informe um Subgrupo existente!"},
      {VPro_ClasFiscal, "Classificação Fiscal não Cadastrada,\rFavor informar uma já cadastrada."},
      {VPro_SitTrib, "Situação Tributária não Cadastrada,\rFavor informar uma já cadastrada."},
  };
  for (const auto& [campo, mensagem] : codigos) {
    // These codes are optional: a blank one is skipped and is later saved blank.
    if (campo->text().trimmed().isEmpty()) continue;
    // A subgroup makes sense only within a group, so a subgroup filled in under a blank group is
    // refused and the focus goes to the group, the field that has to change.
    if (campo == VPro_SubGrupo && VPro_Grupo->text().trimmed().isEmpty())
      return recusa(QStringLiteral("Por favor informe um Grupo e depois selecione o Subgrupo!"), VPro_Grupo);
    if (!nome(campo)) return recusa(QString::fromUtf8(mensagem), campo);
    if (campo == VPro_SitTrib && !sitTribDoRegime(nullptr)) return false;
  }
  return true;
}

// grava() and DeletarClick() call this inside their transactions, so that the audit row is kept or
// undone together with the change it describes. A call moved outside would lose that tie.
void TFProdutoRapido::auditoria(const QString& texto) {
  venda_.gravacao->LogOperacao(venda_, QString(), QString(), texto, kModulo);
}

// Writes the form's product and returns the code it was saved under, which may differ from
// `digitado`. An existing row is updated, otherwise one is inserted. `codigo` is a local copy, so
// when GravarClick() calls again after a lock, the search for a code starts over from the typed
// one.
QString TFProdutoRapido::grava(const QString& digitado) {
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  QString codigo = digitado;
  // Accents are removed before the name is cut to 20 characters for PRO_NOMEREDUZIDO, so the cut
  // applies to the text as it will be stored.
  const QString reduzido = ::funcoes::ParametroIgual(QStringLiteral("4.18.425"), QStringLiteral("Sim"))
                               ? ::funcoes::RemoveAcentos(VNomeReduzido->text(), true)
                               : VNomeReduzido->text();
  const double venda = VValorVenda->value();
  // The columns that an insert and an update have in common. Those an update must leave alone are
  // added only in the insert branch.
  std::vector<std::pair<QString, QVariant>> colunas = {
      {QStringLiteral("PRO_EMITIRETIQ"), boleano(cbetiqueta->isChecked())},
      {QStringLiteral("PRO_DESCTOCONV"), boleano(VVarejo->isChecked())},
      {QStringLiteral("PRO_OBSVB"), boleano(VAtacado->isChecked())},
      {QStringLiteral("PRO_CODIGOBARRA"), VCodigoBarras->text().trimmed()},
      {QStringLiteral("PRO_DESCRICAO"), VDescProduto->text()},
      {QStringLiteral("PRO_NOMEREDUZIDO"), reduzido.left(20)},
      {QStringLiteral("PRO_DEPTOFIS"), VCodDeptoFiscal->text().trimmed()},
      {QStringLiteral("PRO_LOCALIZACAO"), VCodLocalizacao->text().trimmed()},
      {QStringLiteral("PRO_VALORVISTA"), venda},
      {QStringLiteral("PRO_VALORCOMPRA"), Edt_ValorCompra->value()},
      {QStringLiteral("PRO_MARGEMV"), Edt_Margem->value()},
      {QStringLiteral("PRO_UNIDADE"), VUn->currentText()},
      {QStringLiteral("PRO_PESAVEL"), boleano(CbPesavel->isChecked())},
      {QStringLiteral("PRO_CATEGORIA"), QStringLiteral("PA")},
      {QStringLiteral("PRO_TIPO"), QStringLiteral("P")},
      {QStringLiteral("PRO_CALCULAQV"), rbValor->isChecked() ? QStringLiteral("V") : QStringLiteral("Q")},
      {QStringLiteral("PRO_GRUPO"), VPro_Grupo->text().trimmed()},
      {QStringLiteral("PRO_SUBGRUPO"), VPro_SubGrupo->text().trimmed()},
      {QStringLiteral("PRO_SITTRIB"), VPro_SitTrib->text().trimmed()},
      {QStringLiteral("PRO_CLASFISCAL"), VPro_ClasFiscal->text().trimmed()},
  };
  const QString descricao = VDescProduto->text();
  db.transaction([&] {
    // The company's row is held until the end: two stations never add a product under one code.
    db.exec(QStringLiteral("UPDATE EMPRESA SET EMP_ULTIMOPRODUTO = EMP_ULTIMOPRODUTO WHERE EMP_CODIGO = :E"),
            {{QStringLiteral("E"), empresa}});
    // Captures `codigo` by reference: the call after the loop below reads the row of the new code,
    // not of the typed one.
    auto atual = [&] {
      return db.selectFirst(QStringLiteral("PRO_VALORVISTA"),
                            QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                            {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), codigo}});
    };
    // Read only after the company's row is held, so the choice between insert and update rests on
    // what is stored now. existente_ alone would not do, since another station may have added or
    // deleted the product since the form loaded it.
    auto linha = atual();
    if (linha && !existente_) {
      // Another station saved a product under the proposed code: the next code nobody uses, never its row.
      qint64 n = codigo.toLongLong();
      // The code is raised before it is tested, because the current one is known to be taken. From
      // "0000123", with 124 in use and 125 free, the loop stops at "0000125", padded with zeros to
      // seven digits.
      do {
        codigo = QStringLiteral("%1").arg(++n, 7, 10, QChar(u'0'));
      } while (n < 9999999 && usado(codigo));
      // Has to be read again, since `linha` still holds the other station's product. Where the new
      // code has no row it becomes empty, and the save turns into an insert.
      linha = atual();
    }
    // A new product counts as having had price 0. Entered at 12.50 it gets the price date and a
    // price audit row; entered at 0 it gets neither.
    const double antigo = linha ? linha->value(QStringLiteral("PRO_VALORVISTA")).toDouble() : 0;
    auto c = colunas;
    // A bar code generated from the proposed code follows the code the product gets.
    if (codigo != digitado && !prefixoUsado_.isEmpty())
      for (auto& [coluna, v] : c)
        if (coluna == u"PRO_CODIGOBARRA") v = CodigoBarrasDoProduto(prefixoUsado_, codigo.toInt());
    // Any difference sets the date, a lower price as well as a higher one.
    if (antigo != venda) c.emplace_back(QStringLiteral("PRO_DATAULTAUMENTO"), vd::clock().now().date());
    if (linha) {
      db.atualiza(QStringLiteral("PRODUTO"), c,
                  {{QStringLiteral("PRO_EMPRESA"), empresa}, {QStringLiteral("PRO_CODIGO"), codigo}});
    } else {
      // Columns set only at creation, so a later edit keeps the registration date, the promotion
      // and the inactive flag. PRO_CODNUM holds the code as a number: "0000125" becomes 125.
      c.insert(c.begin(), {{QStringLiteral("PRO_EMPRESA"), empresa},
                           {QStringLiteral("PRO_CODIGO"), codigo},
                           {QStringLiteral("PRO_CODNUM"), codigo.toLongLong()},
                           {QStringLiteral("PRO_PROMOCAO"), QStringLiteral("False")},
                           {QStringLiteral("PRO_TRATAGRADE"), QStringLiteral("False")},
                           {QStringLiteral("PRO_INATIVO"), QStringLiteral("False")},
                           {QStringLiteral("PRO_TIPOGRADE"), QStringLiteral("A")},
                           {QStringLiteral("PRO_DATACADASTRO"), gravacao::dataTrabalho(venda_)}});
      db.insere(QStringLiteral("PRODUTO"), c);
    }
    if (antigo != venda)
      auditoria(QStringLiteral("Valor de Venda do Produto ") + codigo + QStringLiteral(" - ") + descricao +
                QStringLiteral(" alterado. (Vlr. Antigo:") + valor(antigo) + QStringLiteral(" / Vlr. Novo:") +
                valor(venda) + QStringLiteral(")"));
    // `linha` still holds what was read before the write, which is how the text tells an edit from
    // an inclusion.
    auditoria((linha ? QStringLiteral("Edição do produto ") : QStringLiteral("Inclusão do produto ")) + codigo +
              QStringLiteral(" - ") + descricao + QStringLiteral(" pela tela de Cadastro Rápido de Produtos"));
  });
  return codigo;
}

// Order matters here: the permission comes before any question, the bar code is generated before
// the checks so that it is checked too, and the family's prices follow once the product is saved.
void TFProdutoRapido::GravarClick() {
  // The field's exit handler runs before the code is read, so the code saved is the text it leaves
  // there.
  VCodProdutoExit();
  const QString codigo = VCodProduto->text().trimmed();
  if (codigo.isEmpty())
    return void(
        recusa(QStringLiteral("O Codigo do produto está em branco.\rInforme o código do produto !"), VCodProduto));
  ::funcoes::ExigePermissao(existente_ ? QStringLiteral("1.10.08.006") : QStringLiteral("1.10.07.005"));
  // A prefix left from an earlier save would let grava() replace a typed bar code with a generated
  // one.
  prefixoUsado_.clear();
  if (VCodigoBarras->text().trimmed().isEmpty() &&
      ::funcoes::PerguntaSimNao(vd::applicationTitle(),
                                QStringLiteral("Deseja gerar código de barras para este produto ?")))
    geraCodigoBarras();
  if (!confereGravacao()) return;
  QString gravado;
  // Only a locked record is retried, up to 100 times; the next lock error, like any other error at
  // once, goes on to the caller. Each attempt is a complete new grava().
  for (int tentativa = 0;; ++tentativa) {
    try {
      gravado = grava(codigo);
      break;
    } catch (const vd::DbError& e) {
      // Another station holds the company's row for its own save: once it ends, this one goes on.
      if (e.code() != vd::DbErrorCode::RecordLocked || tentativa >= 100) throw;
    }
  }
  if (gravado != codigo)
    ::funcoes::MensagemSistema(QStringLiteral("O código ") + codigo +
                               QStringLiteral(" foi usado por outra estação; o produto foi gravado com o código ") +
                               gravado + QStringLiteral("."));
  // The product's family may take its new prices and promotion.
  ::funcoes::AtualizaPrecosFamilia(gravado, [this](const QString& texto) {
    // Logs directly instead of through auditoria(), because these rows carry another module name.
    venda_.gravacao->LogOperacao(venda_, QString(), QString(), texto, QStringLiteral("Ruvirozor"));
  });
  VCodProduto->setFocus(Qt::OtherFocusReason);
  VCodProdutoEnter();
}

// Nothing is deleted before both the permission and the user's confirmation. The delete is limited
// to the session's company, so the same code in another company stays.
void TFProdutoRapido::DeletarClick() {
  ::funcoes::ExigePermissao(QStringLiteral("1.10.09.007"));
  if (!::funcoes::PerguntaSimNao(vd::applicationTitle(),
                                 QStringLiteral("Você tem certeza que deseja excluir este registro")))
    return;
  const QString codigo = VCodProduto->text().trimmed();
  Database& db = venda_.db();
  db.transaction([&] {
    const int apagados = db.exec(QStringLiteral("DELETE FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                 {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("C"), codigo}});
    // With no row under this code, the delete changes nothing and no audit row claims otherwise.
    if (apagados > 0)
      auditoria(QStringLiteral("Exclusão do produto ") + codigo + QStringLiteral(" - ") + VDescProduto->text() +
                QStringLiteral(" pela tela de Cadastro Rápido de Produtos"));
  });
  VCodProduto->setFocus(Qt::OtherFocusReason);
  VCodProdutoEnter();
}

}  // namespace riziza
