-- Korvanta's remote feedback database (MariaDB 10.6 or later, MySQL 8.0 or
-- later). Load it with the command-line client, as an administrator whose
-- account stays (the checks below run with its rights):
--   mariadb korvanta < schema.sql        (or: mysql korvanta < schema.sql)
-- Loading it again over an existing database keeps the rows and renews the
-- checks. The program only adds reports, reads Atualizacao and asks whether
-- its own machine is blocked; the operator fills ListaNegra and Atualizacao
-- and reads the reports with an account of their own (see accounts.sql).
--
-- The shared client account's password is in every installed copy, so the
-- server itself holds every rule a modified client could skip: the length
-- of each text a client writes and the blacklist are checked here, before a
-- row is stored.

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

-- Wrong translations reported from the Language menu, one row per word; each
-- of the three texts is at most 4000 characters (checked below).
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
-- optional name or company, Dado the text (an e-mail address for Novidades),
-- at most 10000 characters (checked below; a database made before the limit
-- keeps its MEDIUMTEXT column and gets the same check).
CREATE TABLE IF NOT EXISTS `Bugs` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Guid` VARCHAR(64) NOT NULL,
  `Nome` VARCHAR(255) NOT NULL,
  `Programa` VARCHAR(64) NOT NULL,
  `Versao` INT NOT NULL,
  `Revisao` INT NOT NULL,
  `Idioma` VARCHAR(64) NOT NULL,
  `Dado` TEXT NOT NULL,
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

-- Whether the machine `pGuid` is blocked for the kind of submission
-- `pTabela` ("AjudaTradutor", "Bugs", "Sugestoes" or "Novidades"). The client
-- account may call it but not read ListaNegra, so it learns about the one
-- machine it names and never sees the list.
DROP FUNCTION IF EXISTS `MaquinaBloqueada`;
CREATE FUNCTION `MaquinaBloqueada`(pGuid VARCHAR(64) CHARACTER SET utf8mb4,
                                   pTabela VARCHAR(16) CHARACTER SET utf8mb4)
  RETURNS TINYINT
  READS SQL DATA
  SQL SECURITY DEFINER
  RETURN EXISTS (SELECT 1 FROM `ListaNegra`
                 WHERE `Guid` = pGuid COLLATE utf8mb4_unicode_ci
                   AND CASE pTabela WHEN 'AjudaTradutor' THEN `AjudaTradutor` WHEN 'Bugs' THEN `Bugs`
                                    WHEN 'Sugestoes' THEN `Sugestoes` WHEN 'Novidades' THEN `Novidades`
                                    ELSE 0 END <> 0);

-- Refuses a row before it is stored: one whose text is longer than its limit
-- (`pLonga`), or one from a machine blocked for that table. The shorter text
-- columns are VARCHAR and hold their own limits.
DROP PROCEDURE IF EXISTS `VerificaEnvio`;
DELIMITER //
CREATE PROCEDURE `VerificaEnvio`(pTabela VARCHAR(16) CHARACTER SET utf8mb4,
                                 pGuid VARCHAR(64) CHARACTER SET utf8mb4, pLonga BOOLEAN)
  READS SQL DATA
  SQL SECURITY DEFINER
BEGIN
  IF pLonga THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Korvanta: text longer than the column allows';
  END IF;
  IF `MaquinaBloqueada`(pGuid, pTabela) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Korvanta: machine blocked';
  END IF;
END//
DELIMITER ;

DROP TRIGGER IF EXISTS `AjudaTradutorVerifica`;
CREATE TRIGGER `AjudaTradutorVerifica` BEFORE INSERT ON `AjudaTradutor` FOR EACH ROW
  CALL `VerificaEnvio`('AjudaTradutor', NEW.`Guid`,
                       GREATEST(CHAR_LENGTH(NEW.`Incorreta`), CHAR_LENGTH(NEW.`Correta`),
                                CHAR_LENGTH(NEW.`Ingles`)) > 4000);
DROP TRIGGER IF EXISTS `BugsVerifica`;
CREATE TRIGGER `BugsVerifica` BEFORE INSERT ON `Bugs` FOR EACH ROW
  CALL `VerificaEnvio`('Bugs', NEW.`Guid`, CHAR_LENGTH(NEW.`Dado`) > 10000);
DROP TRIGGER IF EXISTS `SugestoesVerifica`;
CREATE TRIGGER `SugestoesVerifica` BEFORE INSERT ON `Sugestoes` FOR EACH ROW
  CALL `VerificaEnvio`('Sugestoes', NEW.`Guid`, CHAR_LENGTH(NEW.`Dado`) > 10000);
DROP TRIGGER IF EXISTS `NovidadesVerifica`;
CREATE TRIGGER `NovidadesVerifica` BEFORE INSERT ON `Novidades` FOR EACH ROW
  CALL `VerificaEnvio`('Novidades', NEW.`Guid`, CHAR_LENGTH(NEW.`Dado`) > 10000);
