/*
 * Reads parameters and user rows from the database and loads the workstation's settings from a
 * text file of labelled lines. The settings are taken in one pass from top to bottom, each line
 * matched by its label and its value cut out at a fixed column. Some lines are read according to
 * settings that earlier lines have filled, so the order of lines in the file matters. A label that
 * does not occur leaves its setting as the caller passed it, except for the timeout, which is
 * reset first.
 */
#include "funcoes.h"

#include <QFile>

#include "core/cp1252.h"
#include "core/paths.h"
#include "db.h"
#include "shared/texto.h"
#include "dialogs.h"
#include "state.h"

namespace riziza::funcoes {

namespace {

// The value from a 1-based column onwards, or `len` characters of it.
QString col(const QString& line, int from, int len = -1) { return line.mid(from - 1, len); }
}  // namespace

QString EmbaralhaTexto(const QString& text) { return ::funcoes::EmbaralhaTexto(text); }

// A missing row and an empty status give the same answer, so a caller cannot tell them apart and
// must treat empty as its default.
QString LeParametroG(const Database& db, const QString& codigo) {
  auto row = db.selectFirst(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :C"),
                            {{QStringLiteral("C"), codigo}});
  return row ? asText(row->value(QStringLiteral("PARG_STATUS"))) : QString();
}

bool ExisteProdutoUsuario(const Database& db, const QString& empresa, const QString& usuario) {
  // Older databases may lack the table, and a select on it would then fail; its absence is
  // answered as "no row".
  if (!db.tableExists(QStringLiteral("PRODUTOUSUARIO"))) return false;
  return db
      .selectFirst(QStringLiteral("SELECT PROUS_USUARIO FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = :E AND "
                                  "PROUS_USUARIO = :U"),
                   {{QStringLiteral("E"), empresa}, {QStringLiteral("U"), usuario}})
      .has_value();
}

void LeIMPFIS(WorkstationSettings& ws, LoginSession& session, const Database* db) {
  // Reset before the file is opened, so the timeout is 0 even when the file is missing or has no
  // line for it.
  ws.TimeOutDataRegis = 0;
  QFile f(vd::programFile(QStringLiteral("IMPFIS.TXT")));
  if (!f.open(QIODevice::ReadOnly)) return;
  const QStringList lines = vd::cp1252::decode(f.readAll()).split(u'\n');
  for (QString line : lines) {
    // The split leaves the CR of a CR LF line end in place. Values that run to the end of the
    // line, such as the scale model, would otherwise carry it.
    if (line.endsWith(u'\r')) line.chop(1);
    // The match is on the start of the line and is case-sensitive, and in the chain below the
    // first match wins. The "=" in "Nome=" and "Porta=" keeps them from taking "Nome do Computador
    // Servidor=" and "Porta Balança".
    auto starts = [&](const char* label) { return line.startsWith(QString::fromUtf8(label)); };
    if (starts("Nome=")) {
      // The value starts right after the five characters of "Nome=". Thirteen characters are just
      // enough for "DATAREGIS MFD", which is compared in full further down.
      ws.ModeloImpressora = col(line, 6, 13).trimmed();
    } else if (starts("Conectada")) {
      ws.ImpressoraConectada = col(line, 11, 1) == u"1";
    } else if (starts("Gaveta")) {
      ws.GavetaConectada = col(line, 8, 1) == u"1";
    } else if (starts("Porta=")) {
      ws.PortaImpressora = col(line, 7, 4);
    } else if (starts("Empresa")) {
      const QString emp = col(line, 9, 2);
      if (emp.trimmed().size() < 2) {
        MensagemRiziza(QStringLiteral("A Empresa informada no arquivo IMPFIS.TXT é inválida!"), QStringLiteral("E"));
      }
      // Without a database the code's length is still checked but its existence is not, so the
      // file can be read before a connection is open.
      if (db && !db->selectFirst(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                 {{QStringLiteral("E"), emp}})) {
        MensagemRiziza(QStringLiteral("A Empresa informada no arquivo IMPFIS.TXT não foi encontrada!"),
                       QStringLiteral("E"));
      }
      session.Empresa = emp;
    } else if (starts("Balança")) {
      ws.ModeloBalanca = col(line, 9);
    } else if (starts("Porta Balança")) {
      ws.PortaBalanca = col(line, 15, 4);
    } else if (starts("PortaGaveta")) {
      ws.PortaGaveta = col(line, 13, 4);
    } else if (starts("Mini Teclado")) {
      // Any character other than "0" switches it on; a line with no value leaves it off.
      ws.MiniTeclado = !col(line, 14, 1).isEmpty() && col(line, 14, 1) != u"0";
    } else if (starts("Trabalhar Off-Line")) {
      ws.PDVOffLineConfigurado = !col(line, 20, 1).isEmpty() && col(line, 20, 1) != u"0";
      ws.PDVOffLine = ws.PDVOffLineConfigurado;
    } else if (starts("Identificação do PDV")) {
      const QString id = col(line, 22, 1).trimmed();
      // Uses the off-line setting, so "Trabalhar Off-Line" must come earlier in the file. If it is
      // off or the identification is blank, the number becomes "0" and the register is set to
      // "001".
      if (ws.PDVOffLineConfigurado && !id.isEmpty()) {
        ws.NumeroPDV = id;
      } else {
        ws.NumeroPDV = QStringLiteral("0");
        session.Caixa = QStringLiteral("001");
      }
    } else if (starts("Vendedor Padrão=")) {
      const QString v = col(line, 17, 4);
      if (!v.isEmpty()) ws.VendedorPadrao = v;
    } else if (starts("Caminho dos Arquivos de Carga")) {
      ws.CaminhoCargaPDV = col(line, 31);
    } else if (starts("TEF")) {
      const QString v = col(line, 5, 1);
      // Anything other than "0" or "1" leaves the setting as it was.
      if (v == u"0") ws.TefConectado = false;
      if (v == u"1") ws.TefConectado = true;
    } else if (starts("CaminhoTEFVisaRedecardAmex")) {
      // The folder is expected without a closing backslash: C:\TEF gives C:\TEF\tef_dial.exe and
      // C:\TEF\resp\.
      const QString dir = col(line, 28, 300).trimmed();
      ws.ProgramaTefDial = dir + QStringLiteral("\\tef_dial.exe");
      ws.PastaRespostaTefDial = dir + QStringLiteral("\\resp\\");
    } else if (starts("CaminhoTEFTecBan")) {
      const QString dir = col(line, 18, 300).trimmed();
      ws.ProgramaTecBan = dir + QStringLiteral("\\tef_disc.exe");
      ws.PastaRespostaTecBan = dir + QStringLiteral("\\resp\\");
    }
    // These options count only once the printer model is known, so they must follow the "Nome="
    // line. Here an empty value means on for the first two, as they test for anything but "0",
    // while EPAgente needs an exact "1".
    if (ws.ModeloImpressora == u"EPSON") {
      if (starts("Ativar o uso da Guilhotina")) ws.UsaGuilhotina = col(line, 28, 1) != u"0";
      if (starts("Configura Operador na Entrada do Sistema")) ws.ConfiguraOperadorEntrada = col(line, 42, 1) != u"0";
      if (starts("Utilizar EPAgente")) ws.UsaEPAgente = line.section(u'=', 1).trimmed() == u"1";
    }
    if (ws.ModeloImpressora == u"DATAREGIS" || ws.ModeloImpressora == u"DATAREGIS MFD") {
      if (starts("TimeOutDataRegis=")) {
        bool ok = false;
        const int v = col(line, 18, 50).trimmed().toInt(&ok);
        // "45" gives 45; a value that is missing or not a number gives 30. The 0 set at the start
        // therefore means that no such line was read.
        ws.TimeOutDataRegis = ok ? v : 30;
      }
    }
    // Outside the chain and the model tests, so these lines are read for every printer.
    if (starts("Nome do Computador Servidor=")) ws.NomeServidor = col(line, 29, 500).trimmed();
    if (starts("Caminho do Banco de Dados do Servidor=")) ws.CaminhoBancoServidor = col(line, 39, 500).trimmed();
    if (starts("UsuarioDB=")) ws.UsuarioDB = col(line, 11, 500).trimmed();
    if (starts("SenhaDB=")) ws.SenhaDB = col(line, 9, 500).trimmed();
  }
}

}  // namespace riziza::funcoes
