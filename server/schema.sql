-- Korvanta's remote feedback database (MariaDB 10.5 or later, MySQL 8).
-- Load it into an empty database:   mariadb korvanta < schema.sql
-- The program only inserts reports and reads ListaNegra and Atualizacao; the
-- operator fills those two tables and reads the reports with an account of
-- their own (see accounts.sql).

-- Machines whose submissions are dropped, per kind of submission. Guid is the
-- application-specific machine identifier the program sends (32 hex digits).
CREATE TABLE IF NOT EXISTS `ListaNegra` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Guid` VARCHAR(64) NOT NULL,
  `AjudaTradutor` TINYINT(1) NOT NULL DEFAULT 0,
  `Bugs` TINYINT(1) NOT NULL DEFAULT 0,
  `Sugestoes` TINYINT(1) NOT NULL DEFAULT 0,
  `Novidades` TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ListaNegraGuid` (`Guid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Wrong translations reported from the Language menu, one row per word.
CREATE TABLE IF NOT EXISTS `AjudaTradutor` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Guid` VARCHAR(64) NOT NULL,
  `Idioma` VARCHAR(64) NOT NULL,
  `Programa` VARCHAR(64) NOT NULL,
  `Versao` INT NOT NULL,
  `Revisao` INT NOT NULL,
  `Incorreta` TEXT NOT NULL,
  `Correta` TEXT NOT NULL,
  `Ingles` TEXT NOT NULL,
  `Data` DATETIME NOT NULL,
  PRIMARY KEY (`id`),
  KEY `AjudaTradutorGuid` (`Guid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Bug reports, suggestions and news sign-ups share one layout: Nome is the
-- optional name or company, Dado the text (an e-mail address for Novidades).
CREATE TABLE IF NOT EXISTS `Bugs` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Guid` VARCHAR(64) NOT NULL,
  `Nome` VARCHAR(255) NOT NULL,
  `Programa` VARCHAR(64) NOT NULL,
  `Versao` INT NOT NULL,
  `Revisao` INT NOT NULL,
  `Idioma` VARCHAR(64) NOT NULL,
  `Dado` MEDIUMTEXT NOT NULL,
  `Data` DATETIME NOT NULL,
  PRIMARY KEY (`id`),
  KEY `BugsGuid` (`Guid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS `Sugestoes` LIKE `Bugs`;
CREATE TABLE IF NOT EXISTS `Novidades` LIKE `Bugs`;

-- One row per installation that reached the server once.
CREATE TABLE IF NOT EXISTS `Instalacoes` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Programa` VARCHAR(64) NOT NULL,
  `Versao` INT NOT NULL,
  `Revisao` INT NOT NULL,
  `Idioma` VARCHAR(64) NOT NULL,
  `Data` DATETIME NOT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Released revisions and their download pages; the program reads the highest
-- Revisao for its Nome and Versao. Link must be an http or https address.
CREATE TABLE IF NOT EXISTS `Atualizacao` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Nome` VARCHAR(64) NOT NULL,
  `Versao` INT NOT NULL,
  `Revisao` INT NOT NULL,
  `Link` VARCHAR(2048) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`),
  KEY `AtualizacaoNomeVersao` (`Nome`, `Versao`, `Revisao`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
