// The built-in table of the tax authorities' service addresses by model, place and environment.
// Addresses follow one pattern per authority; an installation replaces the table with its own file
// (the file named by the IniServicos setting) when an authority publishes another address.
#include "ws/configuracoes.h"

#include <QStringList>

namespace vd::nfe {
namespace {

struct Secao {
  const char* modelo;   // "NFe" / "NFCe"
  const char* lugar;
  const char* amb;      // "P", "H" or "PH"
  const char* usar;     // redirection or ""
  QStringList chaves;   // "Servico_versao", "URL-QRCode", "URL-ConsultaNFCe"
};

QStringList comum(bool cadastro31) {
  QStringList r{"RecepcaoEvento_1.00", "NfeRecepcao_2.00", "NfeRetRecepcao_2.00", "NfeInutilizacao_2.00",
                "NfeInutilizacao_3.10", "NfeConsultaProtocolo_2.00", "NfeConsultaProtocolo_3.10",
                "NfeStatusServico_2.00", "NfeStatusServico_3.10", "NfeConsultaCadastro_2.00",
                "NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10"};
  if (cadastro31) r << "NfeConsultaCadastro_3.10";
  return r;
}

QStringList semCadastro(QStringList l) {
  l.removeIf([](const QString& k) { return k.startsWith(QLatin1String("NfeConsultaCadastro")); });
  return l;
}

const QStringList kAntigos200{"NfeRecepcao_2.00", "NfeRetRecepcao_2.00", "NfeInutilizacao_2.00",
                              "NfeConsultaProtocolo_2.00", "NfeStatusServico_2.00", "NfeConsultaCadastro_2.00",
                              "RecepcaoEvento_1.00", "NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10"};
const QStringList kPR{"RecepcaoEvento_1.00", "NfeInutilizacao_3.10", "NfeConsultaProtocolo_3.10",
                      "NfeStatusServico_3.10", "NfeConsultaCadastro_2.00", "NfeAutorizacao_3.10",
                      "NFeRetAutorizacao_3.10"};
const QStringList kRS{"NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10", "NfeInutilizacao_2.00", "NfeInutilizacao_3.10",
                      "NfeConsultaProtocolo_2.00", "NfeConsultaProtocolo_3.10", "NfeStatusServico_2.00",
                      "NfeStatusServico_3.10", "RecepcaoEvento_1.00", "NfeConsultaCadastro_2.00"};
const QStringList kNFCePR{"NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10", "NfeConsultaProtocolo_3.10",
                          "NfeInutilizacao_3.10", "NfeStatusServico_3.10", "RecepcaoEvento_1.00"};
const QStringList kUrls{"URL-QRCode", "URL-ConsultaNFCe"};

QList<Secao> secoes() {
  QList<Secao> s;
  for (const char* uf : {"AC", "AL", "AP", "DF", "PB", "RJ", "RN", "RO", "RR", "SC", "SE", "TO"})
    s.append({"NFe", uf, "PH", "SVRS", {}});
  s.append({"NFe", "ES", "PH", "SVRS", {"NfeConsultaCadastro_2.00"}});
  s.append({"NFe", "MA", "PH", "SVAN", {"NfeConsultaCadastro_2.00"}});
  s.append({"NFe", "PA", "PH", "SVAN", {}});
  s.append({"NFe", "PI", "PH", "SVAN", {}});
  s.append({"NFe", "AM", "PH", "", comum(true)});
  s.append({"NFe", "BA", "PH", "", comum(false)});
  s.append({"NFe", "CE", "PH", "", comum(true) << "NfeDownloadNF_1.00"});
  s.append({"NFe", "GO", "PH", "", comum(true)});
  s.append({"NFe", "MS", "PH", "", comum(false)});
  s.append({"NFe", "PE", "P", "", comum(true)});
  s.append({"NFe", "PE", "H", "", semCadastro(comum(false))});
  s.append({"NFe", "MG", "H", "", comum(true)});
  QStringList mgP = kAntigos200;
  mgP.replaceInStrings(QStringLiteral("NfeConsultaCadastro_2.00"), QStringLiteral("NfeConsultaCadastro_2.0"));
  s.append({"NFe", "MG", "P", "", mgP});
  s.append({"NFe", "MT", "H", "", kAntigos200});
  s.append({"NFe", "MT", "P", "", comum(false)});
  s.append({"NFe", "SP", "P", "", comum(false)});
  QStringList spH = comum(false);
  spH.replaceInStrings(QStringLiteral("NfeAutorizacao_3.10"), QStringLiteral("NFeAutorizacao_3.10"));
  s.append({"NFe", "SP", "H", "", spH});
  s.append({"NFe", "PR", "PH", "", kPR});
  s.append({"NFe", "RS", "PH", "", kRS});
  s.append({"NFe", "SVRS", "PH", "", kRS});
  s.append({"NFe", "SVAN", "PH", "", semCadastro(comum(false)) << "NfeDownloadNF_1.00"});
  s.append({"NFe", "SVC-AN", "PH", "",
            {"RecepcaoEvento_1.00", "NfeRecepcao_2.00", "NfeRetRecepcao_2.00", "NfeConsultaProtocolo_2.00",
             "NfeConsultaProtocolo_3.10", "NfeStatusServico_2.00", "NfeStatusServico_3.10", "NfeAutorizacao_3.10",
             "NFeRetAutorizacao_3.10"}});
  s.append({"NFe", "SVC-RS", "PH", "",
            {"NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10", "NfeInutilizacao_3.10", "NfeConsultaProtocolo_3.10",
             "NfeStatusServico_3.10", "RecepcaoEvento_1.00"}});
  s.append({"NFe", "AN", "PH", "",
            {"RecepcaoEvento_1.00", "NFeDistribuicaoDFe_1.00", "NfeConsultaDest_1.01", "NfeDownloadNF_1.00"}});

  for (const char* uf : {"AC", "AL", "AP", "BA", "DF", "ES", "MA", "PA", "PB", "PI", "RJ", "RN", "RO", "RR", "SC",
                         "SE", "TO"}) {
    QStringList k;
    const QString u = QString::fromLatin1(uf);
    if (!QStringList{"AL", "AP", "ES", "SC", "TO"}.contains(u)) k << "URL-QRCode";
    if (!QStringList{"AL", "AP", "ES", "PI", "SC", "SE", "TO"}.contains(u)) k << "URL-ConsultaNFCe";
    s.append({"NFCe", uf, "PH", "SVRS", k});
  }
  s.append({"NFCe", "AM", "PH", "",
            QStringList{"NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10", "NfeConsultaProtocolo_3.10",
                        "NfeRecepcao_3.10", "NfeRetRecepcao_3.10", "NfeStatusServico_3.10", "NfeInutilizacao_3.10",
                        "RecepcaoEvento_1.00", "AdministrarCSCNFCe_1.00"} + kUrls});
  s.append({"NFCe", "CE", "H", "",
            QStringList{"NfeAutorizacao_3.10", "NFeRetAutorizacao_3.10", "NfeConsultaProtocolo_3.10",
                        "NfeInutilizacao_3.10", "NfeStatusServico_3.10", "NfeConsultaCadastro_3.10",
                        "RecepcaoEvento_1.00"} + kUrls});
  s.append({"NFCe", "CE", "P", "", {}});
  s.append({"NFCe", "GO", "H", "", comum(true)});
  s.append({"NFCe", "GO", "P", "", {}});
  for (const char* uf : {"MT", "PR", "RS"}) s.append({"NFCe", uf, "PH", "", kNFCePR + kUrls});
  s.append({"NFCe", "SP", "PH", "", kNFCePR + kUrls + QStringList{"NfeConsultaCadastro_3.10", "EventoEPEC_1.00"}});
  s.append({"NFCe", "SVRS", "PH", "", kNFCePR});
  for (const char* uf : {"MG", "MS", "PE", "SVAN"}) s.append({"NFCe", uf, "PH", "", {}});
  return s;
}

QString endereco(const QString& modelo, const QString& lugar, bool producao, const QString& chave) {
  const QString host = QStringLiteral("%1%2.sefaz.%3.gov.br")
                           .arg(producao ? QString() : QStringLiteral("homologacao."), modelo.toLower(),
                                lugar.toLower().remove(u'-'));
  if (chave == QLatin1String("URL-QRCode")) return QStringLiteral("http://%1/qrcode").arg(host);
  if (chave == QLatin1String("URL-ConsultaNFCe")) return QStringLiteral("http://%1/consulta").arg(host);
  const QString servico = chave.section(u'_', 0, 0);
  const QString versao = chave.section(u'_', 1).remove(u'.');
  return QStringLiteral("https://%1/ws/%2/%2%3.asmx").arg(host, servico, versao);
}

}  // namespace

QString TabelaServicosEmbutida(const QString& nome) {
  if (nome != QLatin1String("OrbeNFeServicos")) return {};
  QString t = QStringLiteral("; Endereços dos serviços da NF-e e da NFC-e por modelo, UF e ambiente\r\n");
  for (const Secao& s : secoes()) {
    for (QChar amb : QString::fromLatin1(s.amb)) {
      t += QStringLiteral("\r\n[%1_%2_%3]\r\n").arg(QLatin1String(s.modelo), QLatin1String(s.lugar), amb);
      if (*s.usar) t += QStringLiteral("Usar=%1_%2_%3\r\n").arg(QLatin1String(s.modelo), QLatin1String(s.usar), amb);
      for (const QString& k : s.chaves)
        t += k + u'=' + endereco(QLatin1String(s.modelo), QLatin1String(s.lugar), amb == u'P', k) + QStringLiteral("\r\n");
    }
  }
  return t;
}

}  // namespace vd::nfe
