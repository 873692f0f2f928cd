/*
 * Turns an order into printer bytes by running a script from a folder, then writes them to the
 * workstation's text port. The entry point checks the database kind and the folder, picks a script
 * and hands it to the runner, which loads the shared unit before compiling the script. Functions
 * registered on the script read the order's tables and append to a single output string, encoded
 * once the run has ended. A script fault travels as a FalhaScript to the printing step, which
 * shows it and aborts; a printer fault ends the same way.
 */
#include "riziza/printouts/modeloscript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/cp1252.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/script/script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/popupfast.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

const QString kUnidade = QStringLiteral("ClassDB.pas");

// The failure is a FalhaScript, not a ScriptError, so it passes through the compile handler of
// ExecutaScript and the operator reads this text unwrapped.
QString leTexto(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) throw FalhaScript{QStringLiteral("Não foi possível ler o arquivo ") + caminho};
  return vd::cp1252::decode(f.readAll());
}

// A table value in the script's kinds: numbers, texts, dates as dd/mm/yyyy, an empty column as ''.
QVariant valorScript(const QVariant& v) {
  // Tested before the type, since a null numeric column still carries its type and would otherwise
  // reach the script as 0 instead of ''.
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULongLong:
      return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
      return v.toDouble();
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::QDate:
      // Capital MM is the month and mm the minutes in Qt's patterns: 5 March 2024 gives
      // "05/03/2024".
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
      return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
      return v.toString();
  }
}

const vd::report::TableData& tabelaDoScript(const DadosRelatorio& dados, const QVariant& nome) {
  const QString n = nome.toString();
  const auto* t = dados.tabela(n);
  // A second try in capitals lets a script write "fx_pedive" for "FX_PEDIVE".
  if (!t) t = dados.tabela(n.toUpper());
  if (!t) throw vd::script::HostError(QStringLiteral("Tabela desconhecida: ") + n);
  return *t;
}

// The data and print functions of a script; the output is kept until the whole script ran.
void preparaScript(vd::script::Script& s, const ContextoScript& ctx, DadosRelatorio& dados, QString& saida) {
  const vd::IniFile conexoes(QDir(ctx.pastaPrograma).filePath(QStringLiteral("dbxconnections.ini")));
  const QString banco = conexoes.readString(QStringLiteral("VENDRINO"), QStringLiteral("Database"));
  s.addVariable(QStringLiteral("CaminhoBanco"), banco);
  s.addVariable(
      QStringLiteral("VGUsuario"),
      banco.isEmpty() ? QString() : conexoes.readString(QStringLiteral("VENDRINO"), QStringLiteral("User_Name")));
  // Kept for the scripts that name it; a script never gets the password nor a connection of its own.
  s.addVariable(QStringLiteral("VGSenha"), QString());
  s.addVariable(QStringLiteral("VGEmpresa"), ctx.empresa);
  s.addVariable(QStringLiteral("VGPedido"), ctx.pedido);
  s.addVariable(QStringLiteral("VGTroco"), ctx.troco);
  s.addFunction(QStringLiteral("TrocaCaracterEspecial"), 2, 2, [](const QVariantList& a) {
    return QVariant(::funcoes::RemoveAcentos(a[0].toString(), a[1].toBool()));
  });
  s.addFunction(QStringLiteral("Imprime"), 1, 1, [&saida](const QVariantList& a) {
    saida += a[0].toString();
    return QVariant();
  });
  s.addFunction(QStringLiteral("ImprimeLinha"), 0, 1, [&saida](const QVariantList& a) {
    if (!a.isEmpty()) saida += a[0].toString();
    saida += QStringLiteral("\r\n");
    return QVariant();
  });
  s.addFunction(QStringLiteral("Registros"), 1, 1, [&dados](const QVariantList& a) {
    return QVariant(qlonglong(tabelaDoScript(dados, a[0]).rowCount()));
  });
  s.addFunction(QStringLiteral("Campo"), 2, 3, [&dados](const QVariantList& a) {
    const auto& t = tabelaDoScript(dados, a[0]);
    const QString coluna = a[1].toString();
    // Rows count from 1 for the script and from 0 in the table, so linha 3 reads index 2 below.
    const qlonglong linha = a.size() > 2 ? a[2].toLongLong() : 1;
    if (!t.hasField(coluna))
      throw vd::script::HostError(QStringLiteral("Campo desconhecido: ") + a[0].toString() + u'.' + coluna);
    // Checked on the 64-bit number, before the cast to int could fold a huge value into a valid
    // index. An empty table fails even for the default row 1, so a script has to ask Registros
    // first.
    if (linha < 1 || linha > t.rowCount())
      throw vd::script::HostError(QStringLiteral("A tabela %1 não tem a linha %2").arg(a[0].toString()).arg(linha));
    return valorScript(t.value(int(linha - 1), coluna));
  });
}

// Input is unblocked before the notice so that the operator can answer it. Callers go on without a
// return after this call, so it must never come back to them.
[[noreturn]] void cancela(const QString& mensagem) {
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(mensagem);
  vd::abortSilently();
}

}  // namespace

int ContaArquivosPasta(const QString& pasta, const QString& extensao) {
  return int(QDir(pasta).entryList({QStringLiteral("*.") + extensao}, QDir::Files | QDir::Hidden).size());
}

// Answers bare file names, hidden files included; ExecutaScript joins them to the folder. A
// missing folder gives an empty list.
QStringList ListaModelosScript(const QString& pasta) {
  return QDir(pasta).entryList({QStringLiteral("*.pas")}, QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray ExecutaScript(const ContextoScript& ctx, const QString& nome) {
  const QString unidade = QDir(ctx.pastaPrograma).filePath(kUnidade);
  if (!QFileInfo(unidade).isFile())
    throw FalhaScript{QStringLiteral("O arquivo ClassDB.pas não foi encontrado no seguinte caminho: ") +
                      QDir::toNativeSeparators(ctx.pastaPrograma) + QStringLiteral("\rPor favor verifique!")};
  const QString caminho = QDir(ctx.pastaScripts).filePath(nome);
  // The script's functions hold references to dados and saida, so both are declared before the
  // script and outlive it.
  DadosRelatorio dados(*ctx.db, ctx.empresa, ctx.pedido);
  QString saida;
  vd::script::Script script;
  preparaScript(script, ctx, dados, saida);
  // Follows the file being compiled, so that a fault in the shared unit is reported under
  // ClassDB.pas and not under the chosen script.
  QString emCompilacao = unidade;
  try {
    script.addUnit(leTexto(unidade));
    emCompilacao = caminho;
    script.compile(leTexto(caminho));
  } catch (const vd::script::ScriptError& e) {
    throw FalhaScript{QStringLiteral("Falha na compilação do relatório\rValide a estrutura do arquivo: ") +
                      emCompilacao + u'\r' + e.message()};
  }
  try {
    script.run();
  } catch (const vd::script::ScriptError& e) {
    throw FalhaScript{QStringLiteral("Falha na execução do relatório ") + caminho + u'\r' + e.message() +
                      QStringLiteral("\rNada foi impresso.")};
  }
  return vd::cp1252::encode(saida);
}

void ExecutaScriptPedido(TFVendaRiziza& venda, const QString& pedido, const QString& nome) {
  if (nome.isEmpty()) return;
  ContextoScript ctx;
  ctx.db = &venda.db();
  ctx.empresa = venda.sessao().Empresa;
  ctx.pedido = pedido;
  ctx.troco = venda.sale.TrocoVenda.toDouble();
  ctx.pastaScripts = venda.ws.PastaRelatorioCupom;
  ctx.pastaPrograma = vd::programFolder();
  QByteArray bytes;
  try {
    bytes = ExecutaScript(ctx, nome);
  } catch (const FalhaScript& f) {
    cancela(f.mensagem);
  }
  // A script that printed nothing leaves the port unopened.
  if (bytes.isEmpty()) return;
  // The port is opened only now, so it is not held while the script runs. It is tried once,
  // without the repeated attempts of AbrePortaComTentativas.
  try {
    auto porta = AbrePortaTexto(venda.ws.PortaImpressoraTexto);
    porta->write(bytes);
    porta->flush();
    // Closed inside the try, so that a PrinterError raised here is reported like one from the
    // writing.
    porta->close();
  } catch (const vd::devices::PrinterError& e) {
    cancela(QStringLiteral("A impressora não esta pronta para impressão: ") + QString::fromUtf8(e.what()));
  }
}

void ImprimePedidoScript(TFVendaRiziza& venda, const QString& pedido) {
  if (venda.ws.TipoBancoSessao != ::funcoes::kBancoFirebird)
    cancela(
        QStringLiteral("Tipo de pedido permitido apenas para versão VENDRINO Firebird.\rPara mais Informações "
                       "ntre em contato com o distribuidor"));
  const QString pasta = venda.ws.PastaRelatorioCupom;
  if (!QFileInfo(pasta).isDir()) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(QStringLiteral("A pasta ") + pasta + QStringLiteral(" não foi encontrada..."));
    if (!QDir().mkpath(pasta)) cancela(QStringLiteral("Não foi possível criar a pasta ") + pasta);
    // The print step ends even when the folder was just created, since a new folder holds no
    // script to run.
    vd::abortSilently();
  }
  const QStringList scripts = ListaModelosScript(pasta);
  if (scripts.isEmpty())
    cancela(QStringLiteral("O arquivo necessário para a impressão desse modelo não foi encontrado"));
  if (scripts.size() == 1)
    ExecutaScriptPedido(venda, pedido, scripts.front());
  else  // the operator picks one; closing the list prints nothing
    TFPopUpFast::Mostra(
        scripts, [&](const QString& nome) { ExecutaScriptPedido(venda, pedido, nome); }, &venda);
}

}  // namespace riziza::impressao
