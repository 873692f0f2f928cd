#pragma once
// The text and number forms of the government TXT import layout: free texts cleaned of accents and of the
// characters the layout cannot carry, digits only, dates "yyyy-mm-dd", decimals with a point.
#include <QDate>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace nfevendrino {

// Accented letters to plain ones (case kept), sixteen signs removed ("|" among them), runs of blanks to one.
// Other characters, and blanks at either end, stay.
QString LimpaCaracteres(const QString& texto);
// Clean, trim, clean: the form of every free text of a record.
QString TextoLimpo(const QString& texto);
QString SomenteNumeros(const QString& texto);
// The text before its first ",", the whole text when there is none.
QString TextoAntesDaVirgula(const QString& texto);
// A date column's value as "yyyy-mm-dd"; a value that is no date throws ErroDataTXT.
QString FormataDataTXT(const QVariant& data);
// The value with `decimais` decimals (2 to 6; other values are brought into that range), half away from
// zero, "." as decimal separator, no grouping.
QString FormataDecimaisTXT(int decimais, double valor);
// "0.00", "0.000" or "0.0000" for kind 2, 3 or 4 with the comma decimals of the suite; nullopt for any other
// kind (the caller keeps its previous text).
std::optional<QString> FormataCasasDecimais(int tipo, double valor);
// A foreign recipient's document: letters, digits and ( ) + - . / : only (backspace passes too).
bool ValidaCaracteresIEExterior(const QString& texto);
// Blank as the validation reads it: nothing left after removing blanks and control characters.
bool Vazio(const QString& texto);

class ErroDataTXT : public std::runtime_error {
 public:
  explicit ErroDataTXT(const QString& texto);
};

}  // namespace nfevendrino
