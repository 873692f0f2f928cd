// What the models' card voucher prints share: the grouping of the voucher lines, the choice of the model's steps
// and the single pass of the printers without status.
#include "riziza/tef_vias.h"

#include "platform/core/clock.h"
#include "platform/devices/digiarte.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

void Chamadas::pausa(int ms) const {
  if (ok()) vd::sleeper().sleepMs(ms);
}

QStringList Blocos(const QStringList& linhas, int tamanho, bool largura48) {
  QStringList blocos;
  for (int i = 0; i < linhas.size(); i += tamanho) {
    QString bloco;
    for (int j = i; j < qMin(i + tamanho, int(linhas.size())); ++j)
      bloco += (largura48 ? ecf::Cortado(linhas[j], 48) : linhas[j]) + QStringLiteral("\r\n");
    blocos << bloco;
  }
  return blocos;
}

QStringList GruposDeCinco(const QStringList& linhas) {
  QStringList grupos;
  for (int i = 0; i < linhas.size(); i += 5) {
    QString grupo;
    // A line index past the last line reads as an empty line.
    for (int j = i; j < i + 5; ++j) grupo += linhas.value(j) + u'\n';
    grupos << grupo;
  }
  return grupos;
}

std::unique_ptr<ViasTEF> ViasDoModelo(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca,
                                      const QString& codigo) {
  const QString modelo = v.estacao().ModeloImpressora.trimmed();
  if (modelo == u"BEMATECH") return ViasBematech(v, linhas, cobranca);
  if (modelo == u"DATAREGIS MFD") return ViasDataregisMFD(v, linhas, codigo);
  if (modelo == u"DARUMA") return ViasDaruma(v, linhas, cobranca);
  if (modelo == u"ELGIN") return ViasElgin(v, linhas, codigo);
  if (modelo == u"EPSON") return ViasEpson(v, linhas, codigo);
  if (modelo == u"SWEDA") return ViasSweda(v, linhas, codigo);
  return nullptr;
}

void FechaComprovanteAberto(TFVendaRiziza& v) {
  const QString modelo = v.estacao().ModeloImpressora.trimmed();
  if (modelo == u"EPSON") FechaComprovanteAbertoEpson(v);
  if (modelo == u"SWEDA") FechaComprovanteAbertoSweda(v);
}

bool ImprimeViasSemRetorno(TFVendaRiziza& v, const QStringList& linhas) {
  auto& lib = *v.devices.digiarte;
  // The opening and the closing are sent again while the printer does not take them, 45 times in all.
  auto insiste = [](const std::function<int()>& chamada) {
    for (int vez = 0; vez < 45 && chamada() != 0; ++vez) {
    }
  };
  auto imprimeLinhas = [&] {
    for (const QString& l : linhas) {
      vd::sleeper().sleepMs(700);
      lib.ImprimeLinhaNaoFiscal(48, l.leftJustified(48));
    }
  };
  insiste([&] { return lib.AbreCupomVinculado(); });
  imprimeLinhas();
  for (int i = 0; i < 5; ++i) {
    vd::sleeper().sleepMs(700);
    lib.ImprimeLinhaNaoFiscal(48, QString(48, u' '));
  }
  vd::sleeper().sleepMs(5000);
  imprimeLinhas();
  vd::sleeper().sleepMs(5000);
  insiste([&] { return lib.EncerraCupomNaoFiscal(); });
  return true;
}

}  // namespace riziza::tef
