#pragma once
// Small routines of the issuing program: the item barcode's check digit and the start of the configured
// government issuer program.
#include <QString>

namespace nfevendrino {

// Whether the code's last digit is its EAN check digit (data digits left-padded to twelve) and the code,
// read as a number, is the item's stored barcode. Any character other than a digit makes it invalid.
bool CodigoBarrasValido(const QString& codigo, const QString& codigoBarraItem);

enum class InicioEmissor { Iniciado, NaoConfigurado, Falhou };
// Starts the command line stored in the installation row (`CaminhoAplNFe`) without waiting: the program by
// its absolute path, the rest as its argument list, no shell, and only a program inside the installation's
// folders. The notice of each outcome is shown here.
InicioEmissor IniciaEmissorExterno(const QString& linhaComando, const QString& tipoNota);

}  // namespace nfevendrino
