/*
 * Formats quantities, prices and texts, names the computer, the user and exception classes, and
 * runs small lookups for the screens. Company and database kind come from contexto(), the session
 * from banco() and the decimals from the installation's parameters, so the database routines need
 * that state filled first. VerificaArquivosSiTef shows its own errors; the other routines let
 * exceptions reach the caller.
 */
#include "shared/comuns.h"

#include <cxxabi.h>
#include <pwd.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSysInfo>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/contexto.h"
#include "shared/parametros.h"

namespace funcoes {

QString NomeComputador() {
  return QSysInfo::machineHostName().left(15);
}

// The process's user does not change while it runs: looked up once, not in the user database at every call.
QString UsuarioWindows() {
  static const QString nome = [] {
    // getpwuid returns storage that a later call may overwrite, so the name is copied out at once.
    // A user without an entry gives an empty name.
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name).left(30) : QString();
  }();
  return nome;
}

// typeid sees through the reference to the class actually thrown, not std::exception. The
// demangled buffer comes from malloc, hence std::free as its deleter; when demangling fails, the
// raw type name is returned.
QString NomeDaClasse(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                              std::free);
  return QString::fromLatin1(status == 0 && nome ? nome.get() : typeid(e).name());
}

// A whole quantity returns before the parameter is read. Otherwise 2.5 with parameter "3" uses the
// mask "0.000". The test for a single digit from 0 to 4 also keeps the index inside the mask
// table; other values fall back to floatToStr.
QString FormataQuantidade(double quantidade) {
  if (quantidade == std::trunc(quantidade)) return vd::formatFloat(u"0", quantidade);
  const QString p = LeParametroG(QStringLiteral("4.18.090"));
  static const QString mascaras[] = {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                     QStringLiteral("0.000"), QStringLiteral("0.0000")};
  if (p.size() == 1 && p[0] >= u'0' && p[0] <= u'4')
    return vd::formatFloat(mascaras[p[0].unicode() - u'0'], quantidade);
  return vd::floatToStr(quantidade);
}

// "0012" gives "12"; a text made only of zeros gives an empty text.
QString RemoveZerosEsquerda(const QString& texto) {
  int i = 0;
  while (i < texto.size() && texto[i] == u'0') ++i;
  return texto.mid(i);
}

// A text as wide as the column or wider is returned whole, not cut: at width 5, "12" gets three
// leading spaces and "123456" none.
QString AlinhaDireita(const QString& texto, int largura) {
  return texto.size() >= largura ? texto : QString(largura - texto.size(), u' ') + texto;
}

QString RemoveSeparadorFinal(const QString& texto) {
  if (texto.size() >= 3 && texto[texto.size() - 3] == u'/') return texto.left(texto.size() - 3) + u'?';
  return texto;
}

double ArredondaValor(int decimais, double valor) {
  return vd::roundDecimalText(valor, decimais);
}

// Three price decimals give the mask "0.000". A negative setting counts as 0, since it serves as
// the length of the zero string.
QString FormataValorDecimais(double valor) {
  return vd::formatFloat(QStringLiteral("0.") + QString(std::max(0, DecimaisPreco()), u'0'), valor);
}

bool ExisteProdutoUsuario(const QString& usuario) {
  return !banco()
              .select(
                  QStringLiteral(
                      "SELECT PROUS_USUARIO FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = :EMP AND PROUS_USUARIO = :USU"),
                  {{"EMP", contexto().Empresa}, {"USU", usuario}})
              .rows.isEmpty();
}

bool VerificaArquivosSiTef(const QString& pasta) {
  auto erro = [](const QString& texto) {
    vd::MessageDialog d(texto, vd::MsgDlgType::Error, {vd::MsgDlgBtn::OK});
    vd::dialogHost().exec(d);
  };
  try {
    for (const char* nome : {"CliSitef32.dll", "CliSiTef32I.dll", "Libseppemv.dll", "CliSiTef.ini"}) {
      const QString n = QString::fromLatin1(nome);
      // The mapped path serves the lookup alone; the messages show the folder as the caller gave
      // it. A directory bearing one of these names does not count as the file.
      if (QFileInfo(vd::mapWindowsPath(pasta + n)).isFile()) continue;
      if (n.endsWith(QStringLiteral(".ini")))
        erro(QStringLiteral("Arquivo INI \"") + n + QStringLiteral("\" não encontrado na pasta : ") + pasta +
             QStringLiteral("\r\nPor favor copie o INI do servidor SiTef ou entre em contato com o Suporte."));
      else
        erro(QStringLiteral("Arquivo DLL \"") + n + QStringLiteral("\" não encontrado na pasta : ") + pasta +
             QStringLiteral("\r\nPor favor copie a DLL do servidor SiTef ou entre em contato com o Suporte."));
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    erro(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

QString DadosUltimaVendaProduto(const QString& empresa, const QString& pedido, const QString& produto) {
  if (!contexto().ehFirebird()) return {};
  // FIRST 1 is Firebird syntax, hence the engine test above. The newest date wins and the higher
  // order number breaks a tie. The texto(0) to texto(7) calls below follow the order of these
  // columns, so both must change together.
  const auto rs = banco().select(
      QStringLiteral("SELECT FIRST 1 PEDV_NUMERO, PEDV_DATA, PEDV_NEGOCIACAO, PEDVI_PRODUTO, PRO_DESCRICAO, "
                     "PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL FROM PEDIVE "
                     "INNER JOIN PEDIVEI ON PEDVI_NUMEROPED = PEDV_NUMERO "
                     "INNER JOIN PRODUTO ON PRO_CODIGO = PEDVI_PRODUTO "
                     "WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO <>   :PEDIDO AND PEDVI_PRODUTO  = :PRODUTO "
                     "ORDER BY PEDV_DATA DESC, PEDV_NUMERO DESC"),
      {{"EMPRESA", empresa}, {"PEDIDO", pedido}, {"PRODUTO", produto}});
  if (rs.rows.isEmpty()) return {};
  const QVariantList& r = rs.rows.first();
  auto texto = [&](int i) -> QString {
    const QVariant& v = r.value(i);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Double) return vd::floatToStr(v.toDouble());
    return v.toString();
  };
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("Dados da última venda:") + crlf + QStringLiteral("Pedido..........: ") + texto(0) + crlf +
         QStringLiteral("Data..............: ") + texto(1) + crlf + QStringLiteral("Negociação.: ") + texto(2) + crlf +
         QStringLiteral("Produto.........: ") + texto(3) + u' ' + texto(4) + crlf + QStringLiteral("Quantidade...: ") +
         texto(5) + crlf + QStringLiteral("Vlr. Unit.........: ") + texto(6) + crlf +
         QStringLiteral("Vlr. Total.......: ") + texto(7);
}

}  // namespace funcoes
